# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# The settings only the publisher knows: addresses and names, one cache
# variable each. Left empty (the default), no link is offered for them and the
# package and AppStream files leave the optional field out or use a value
# that is true of this build. CALORVUE_PUBLICATION (the packaging scripts'
# --publication) refuses to configure while any of them is empty or an
# example value. The release date is given here once too.
set(CALORVUE_DATE_VERSION "2026-12-13")
string(SUBSTRING "${CALORVUE_DATE_VERSION}" 0 4 CALORVUE_ANNEE)
# The same date as the Debian changelog writes it (RFC 5322), its weekday by
# Sakamoto's method.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date_ok "${CALORVUE_DATE_VERSION}")
math(EXPR jour "${CMAKE_MATCH_3}")
math(EXPR mois "${CMAKE_MATCH_2}")
set(a "${CMAKE_MATCH_1}")
set(decalages 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR i "${mois} - 1")
list(GET decalages ${i} decalage)
if(mois LESS 3)
    math(EXPR a "${a} - 1")
endif()
math(EXPR j "(${a} + ${a} / 4 - ${a} / 100 + ${a} / 400 + ${decalage} + ${jour}) % 7")
set(jours Sun Mon Tue Wed Thu Fri Sat)
set(noms_mois Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET jours ${j} nom_jour)
list(GET noms_mois ${i} nom_mois)
set(calorvue_date_debian "${nom_jour}, ${jour} ${nom_mois} ${CALORVUE_ANNEE} 12:00:00 +0000")

set(calorvue_reglages
    CALORVUE_EDITEUR "Who publishes Calorvue: the version information, the Windows setup and its uninstall entry (empty: the authors)"
    CALORVUE_URL_PROJET "The project's home page, in the package and the AppStream file (empty: left out)"
    CALORVUE_URL_TELECHARGEMENT "Where the Heavy Weather installer can be downloaded (empty: no link)"
    CALORVUE_AUTEUR_EMAIL "The author's e-mail address, a link of the About box (empty: no link)"
    CALORVUE_AUTEUR_SITE "The author's web page, a link of the About box (empty: no link)"
    CALORVUE_MAINTENEUR "Who answers for the Debian package, \"Name <address>\" (empty: DEBFULLNAME <DEBEMAIL>, or an address under .invalid)"
    CALORVUE_APPSTREAM_ID "The AppStream component id, reverse-DNS from the project's own domain (empty: calorvue)"
    CALORVUE_URL_CAPTURE "Where docs/calorvue.png is published, the AppStream screenshot (empty: left out)")
set(calorvue_vides)
while(calorvue_reglages)
    list(POP_FRONT calorvue_reglages variable aide)
    set(${variable} "" CACHE STRING "${aide}")
    # Build folders configured before kept the former example values.
    if(${variable} MATCHES "example\\.(com|org)")
        set_property(CACHE ${variable} PROPERTY VALUE "")
    endif()
    if(${variable} STREQUAL "" OR ${variable} MATCHES "example\\.|exemple\\.|mondomaine\\.|\\.invalid")
        list(APPEND calorvue_vides ${variable})
    endif()
endwhile()

option(CALORVUE_PUBLICATION "Refuse to configure while a publisher's setting is empty or an example" OFF)
if(CALORVUE_PUBLICATION AND calorvue_vides)
    list(JOIN calorvue_vides "\n  " texte)
    message(FATAL_ERROR "Publication refusée : réglages vides ou d'exemple :\n  ${texte}\n"
        "Donnez-leur leur valeur (-DNOM=valeur), voir « Réglages de construction » dans README.md.")
endif()

set(calorvue_titulaire "Les auteurs de Calorvue")
set(calorvue_editeur "${CALORVUE_EDITEUR}")
if(calorvue_editeur STREQUAL "")
    set(calorvue_editeur "${calorvue_titulaire}")
endif()
set(calorvue_appstream_id "${CALORVUE_APPSTREAM_ID}")
if(calorvue_appstream_id STREQUAL "")
    set(calorvue_appstream_id calorvue)
endif()
# Without a maintainer, the one who builds, by Debian's own variables, or an
# address under the reserved domain .invalid, which says there is none.
set(calorvue_mainteneur "${CALORVUE_MAINTENEUR}")
if(calorvue_mainteneur STREQUAL "")
    if(NOT "$ENV{DEBFULLNAME}" STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
        set(calorvue_mainteneur "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    else()
        set(calorvue_mainteneur "${calorvue_titulaire} <calorvue@non-publie.invalid>")
    endif()
endif()
