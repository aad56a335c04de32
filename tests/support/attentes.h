// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTest>

// Waits for what other programs do (a window shown, closed, a process ended).
// On a machine busy with builds, or under the sanitizers, they can take far
// more than QtTest's 5 s; each wait still ends as soon as the event comes.
constexpr int AttenteAutresProgrammesMs = 30000;

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, AttenteAutresProgrammesMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, message)                                                                \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, message, AttenteAutresProgrammesMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected)                                                               \
    QTRY_COMPARE_WITH_TIMEOUT(expr, expected, AttenteAutresProgrammesMs)
