// The missing-data dialog, built here with the address its test target gives it.
#include "heavyweather/dialogweb.cpp"
