// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The real station simulator on an X server with a window manager: its window,
// the close requests it receives and its iconification.
#include "outilsstation.h"

#include <QTemporaryDir>
#include <QTest>

#include "tests/support/attentes.h"

#include <xcb/xcb.h>

using namespace outils;

namespace {

// Titles are matched exactly: the station's main window, and the question shown by --ask-quit.
const QString TitreStation = QStringLiteral("Heavy Weather");
const QString TitreQuestion = QStringLiteral("Simulateur de station");

// A connection of our own to the X server, used as another program would use it.
class ClientX
{
public:
    // xcb_connect with a null display name uses DISPLAY. On a connection error, m_racine stays
    // XCB_NONE, so valide() reports false.
    ClientX() : m_connexion(xcb_connect(nullptr, nullptr))
    {
        if (!xcb_connection_has_error(m_connexion))
            m_racine = xcb_setup_roots_iterator(xcb_get_setup(m_connexion)).data->root;
    }
    ~ClientX() { xcb_disconnect(m_connexion); }
    ClientX(const ClientX&) = delete;
    ClientX& operator=(const ClientX&) = delete;

    bool valide() const { return m_racine != XCB_NONE; }

    // A window manager is taken to be running once the root window carries
    // _NET_SUPPORTING_WM_CHECK; an empty property means none yet.
    bool gestionnaireDeFenetres()
    {
        return !propriete(m_racine, atome("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).isEmpty();
    }

    // Windows managed by the window manager whose title is exactly `titre`.
    QList<xcb_window_t> fenetres(const QString& titre)
    {
        // _NET_CLIENT_LIST is an array of 32-bit window ids. It is read 4 bytes at a time, and any
        // trailing partial id is skipped.
        const QByteArray liste = propriete(m_racine, atome("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
        QList<xcb_window_t> trouvees;
        for (qsizetype i = 0; i + 4 <= liste.size(); i += 4) {
            xcb_window_t fenetre = 0;
            // memcpy avoids reading an id from a byte buffer that may not be aligned.
            std::memcpy(&fenetre, liste.constData() + i, sizeof fenetre);
            if (this->titre(fenetre) == titre)
                trouvees << fenetre;
        }
        return trouvees;
    }

    // What the close button of the window's frame sends.
    void demanderFermeture(xcb_window_t fenetre)
    {
        // The message is sent to the window itself with an empty event mask, so it goes only to
        // the client that created the window.
        envoyer(fenetre, fenetre, atome("WM_PROTOCOLS"), atome("WM_DELETE_WINDOW"),
                XCB_EVENT_MASK_NO_EVENT);
    }

    // Asks the window manager to iconify the window.
    void iconifier(xcb_window_t fenetre)
    {
        // WM_CHANGE_STATE goes to the root window with the substructure masks, so the window
        // manager, not the application, receives it.
        constexpr quint32 EtatIconique = 3;
        envoyer(m_racine, fenetre, atome("WM_CHANGE_STATE"), EtatIconique,
                XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }

private:
    xcb_atom_t atome(const char* nom)
    {
        // only_if_exists is 0, so the atom is created if needed. A failed request gives
        // XCB_ATOM_NONE, and the reply is released with free as xcb requires.
        xcb_intern_atom_reply_t* reponse = xcb_intern_atom_reply(
            m_connexion,
            xcb_intern_atom(m_connexion, 0, static_cast<quint16>(std::strlen(nom)), nom), nullptr);
        const xcb_atom_t atome = reponse ? reponse->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reponse);
        return atome;
    }

    QByteArray propriete(xcb_window_t fenetre, xcb_atom_t nom, xcb_atom_t type)
    {
        // Reads up to 65536 32-bit units of the requested type without deleting the property. A
        // missing property or a type mismatch yields an empty value.
        xcb_get_property_reply_t* reponse = xcb_get_property_reply(
            m_connexion, xcb_get_property(m_connexion, 0, fenetre, nom, type, 0, 1 << 16), nullptr);
        QByteArray valeur;
        if (reponse) {
            valeur = QByteArray(static_cast<const char*>(xcb_get_property_value(reponse)),
                                xcb_get_property_value_length(reponse));
            std::free(reponse);
        }
        return valeur;
    }

    QString titre(xcb_window_t fenetre)
    {
        // The UTF-8 EWMH name is preferred; the older Latin-1 WM_NAME is used only when it is
        // empty.
        const QByteArray utf8 = propriete(fenetre, atome("_NET_WM_NAME"), atome("UTF8_STRING"));
        if (!utf8.isEmpty())
            return QString::fromUtf8(utf8);
        return QString::fromLatin1(propriete(fenetre, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
    }

    void envoyer(xcb_window_t destination, xcb_window_t fenetre, xcb_atom_t type, quint32 donnee,
                 quint32 masque)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        // With format 32, each data32 slot is one 32-bit value. The second slot carries a
        // timestamp, here XCB_CURRENT_TIME.
        message.format = 32;
        message.window = fenetre;
        message.type = type;
        message.data.data32[0] = donnee;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connexion, 0, destination, masque,
                       reinterpret_cast<const char*>(&message));
        // Flushing sends the event at once, since the tests then poll for its effect.
        xcb_flush(m_connexion);
    }

    xcb_connection_t* m_connexion;
    xcb_window_t m_racine = XCB_NONE;
};

// True only when xdotool runs, finishes within 5 s and exits with code 0.
bool xdotool(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TestSimulateurX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fermeture_data();
    void fermeture();
    void questionQuitter();
    void iconification();
    void fenetreLenteQuiSeReaffiche();

private:
    // The only managed window titled `titre`, once there is one.
    xcb_window_t attendreFenetre(const QString& titre);

    // One connection serves every test of the class; initTestCase checks it before any test runs.
    ClientX m_x;
};

void TestSimulateurX11::initTestCase()
{
    // Without an X server, every test stops here with a hint on how to run them.
    QVERIFY2(m_x.valide(), "run through tests/support/with-xvfb.sh --wm");
    QTRY_VERIFY(m_x.gestionnaireDeFenetres());
}

// Polls for up to 10 s. It returns XCB_NONE when no window appears, or when more than one carries
// the title at the moment one is first seen.
xcb_window_t TestSimulateurX11::attendreFenetre(const QString& titre)
{
    QList<xcb_window_t> trouvees;
    const bool trouvee = QTest::qWaitFor(
        [&] {
            trouvees = m_x.fenetres(titre);
            return !trouvees.isEmpty();
        },
        10000);
    return trouvee && trouvees.size() == 1 ? trouvees.first() : xcb_window_t{XCB_NONE};
}

void TestSimulateurX11::fermeture_data()
{
    QTest::addColumn<int>("ignorees");

    QTest::newRow("closes at the first request") << 0;
    QTest::newRow("ignores two requests") << 2;
}

void TestSimulateurX11::fermeture()
{
    QFETCH(int, ignorees);
    QTemporaryDir station;
    QVERIFY(station.isValid());
    QCOMPARE(installer(station.path(), {"--ignore-close", QString::number(ignorees)}), 0);
    Execution simulateur(station.path(), station.path(), {}, QStringLiteral("xcb"));
    const xcb_window_t fenetre = attendreFenetre(TitreStation);
    QVERIFY(fenetre != XCB_NONE);

    // Each ignored request must be logged with its count and leave the process running.
    for (int n = 1; n <= ignorees; ++n) {
        m_x.demanderFermeture(fenetre);
        QTRY_VERIFY(
            lignesJournal(station.path()).contains(QStringLiteral("close-ignored %1").arg(n)));
        QVERIFY(!simulateur.termine());
    }
    // The ignored requests must leave exactly the same window in place.
    QCOMPARE(m_x.fenetres(TitreStation), QList<xcb_window_t>{fenetre});

    m_x.demanderFermeture(fenetre);

    QTRY_VERIFY(simulateur.termine());
    QCOMPARE(simulateur.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(simulateur.processus().exitCode(), 0);
    // A normal exit logs "quit" as its last line.
    QCOMPARE(lignesJournal(station.path()).constLast(), QStringLiteral("quit"));
    QTRY_VERIFY(m_x.fenetres(TitreStation).isEmpty());
}

void TestSimulateurX11::questionQuitter()
{
    QTemporaryDir station;
    QVERIFY(station.isValid());
    QCOMPARE(installer(station.path(), {"--ask-quit"}), 0);
    Execution simulateur(station.path(), station.path(), {}, QStringLiteral("xcb"));
    const xcb_window_t fenetre = attendreFenetre(TitreStation);
    QVERIFY(fenetre != XCB_NONE);
    // Counts the questions the simulator has logged as asked.
    const auto questionsPosees = [&] {
        return lignesJournal(station.path()).count(QStringLiteral("close-asked"));
    };

    // A request while the question is open changes nothing; closing the
    // question answers Non.
    m_x.demanderFermeture(fenetre);
    xcb_window_t question = attendreFenetre(TitreQuestion);
    QVERIFY(question != XCB_NONE);
    QCOMPARE(questionsPosees(), 1);
    // The request to the main window while the question is open must not add a second question.
    // Closing the question window itself dismisses it.
    m_x.demanderFermeture(fenetre);
    m_x.demanderFermeture(question);
    QTRY_VERIFY(m_x.fenetres(TitreQuestion).isEmpty());
    QCOMPARE(questionsPosees(), 1);
    QVERIFY(!simulateur.termine());
    QCOMPARE(m_x.fenetres(TitreStation), QList<xcb_window_t>{fenetre});

    // Asked again, Oui (the default button) closes the window.
    m_x.demanderFermeture(fenetre);
    question = attendreFenetre(TitreQuestion);
    QVERIFY(question != XCB_NONE);
    QCOMPARE(questionsPosees(), 2);
    // The question gets focus first, so the Return keystroke goes to its default button.
    QVERIFY(xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(question)}));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));

    QTRY_VERIFY(simulateur.termine());
    QCOMPARE(simulateur.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(simulateur.processus().exitCode(), 0);
    QCOMPARE(lignesJournal(station.path()).constLast(), QStringLiteral("quit"));
}

void TestSimulateurX11::iconification()
{
    QTemporaryDir station;
    QVERIFY(station.isValid());
    QCOMPARE(installer(station.path(), {}), 0);
    Execution simulateur(station.path(), station.path(), {}, QStringLiteral("xcb"));
    const xcb_window_t fenetre = attendreFenetre(TitreStation);
    QVERIFY(fenetre != XCB_NONE);
    // Nothing may be minimised before a request is sent.
    QVERIFY(!lignesJournal(station.path()).contains(QStringLiteral("minimized")));

    // A request sent before the window manager has taken the window on is lost:
    // it is sent again until the window is minimised.
    QTRY_VERIFY_WITH_TIMEOUT((m_x.iconifier(fenetre),
                              lignesJournal(station.path()).contains(QStringLiteral("minimized"))),
                             AttenteAutresProgrammesMs);
    QVERIFY(!simulateur.termine());
}

// Shown late, and shown again once after its first minimising, as Heavy Weather
// under Wine can be.
void TestSimulateurX11::fenetreLenteQuiSeReaffiche()
{
    QTemporaryDir station;
    QVERIFY(station.isValid());
    QCOMPARE(installer(station.path(), {"--show-delay", "800", "--show-again"}), 0);
    Execution simulateur(station.path(), station.path(), {}, QStringLiteral("xcb"));
    // The window is shown only after an 800 ms delay, so the log is awaited before looking for it.
    QTRY_VERIFY(lignesJournal(station.path()).contains(QStringLiteral("shown")));
    const xcb_window_t fenetre = attendreFenetre(TitreStation);
    QVERIFY(fenetre != XCB_NONE);
    // "shown" must be the second log line, right after the start line.
    QCOMPARE(lignesJournal(station.path()).indexOf(QStringLiteral("shown")), 1);

    m_x.iconifier(fenetre);
    QTRY_VERIFY(lignesJournal(station.path()).contains(QStringLiteral("shown-again")));
    // Shown again, it can be minimised again; a request that comes before the
    // window manager has shown it again changes nothing and is sent once more.
    QTRY_VERIFY_WITH_TIMEOUT(
        (m_x.iconifier(fenetre),
         lignesJournal(station.path()).count(QStringLiteral("minimized")) == 2),
        AttenteAutresProgrammesMs);
    // The window is shown again only once, even though it is minimised twice.
    QCOMPARE(lignesJournal(station.path()).count(QStringLiteral("shown-again")), 1);
    QVERIFY(!simulateur.termine());
}

QTEST_GUILESS_MAIN(TestSimulateurX11)
#include "tst_simulateur_x11.moc"
