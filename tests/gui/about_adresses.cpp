// The About box, built here with the addresses its test target gives it.
#include "about/about.cpp"
