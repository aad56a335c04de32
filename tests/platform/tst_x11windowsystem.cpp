// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// Other programs' windows on a real X server, with and without a window
// manager. Raw windows come from separate X connections, each one standing
// for another program; Qt windows of this process stand for a Qt program.
#include "platform/linux/linuxplatform.h"
#include "platform/linux/x11windowsystem.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

using platform::WindowHandle;

namespace {

// ICCCM values for the first word of WM_STATE and for the data word of a WM_CHANGE_STATE request.
// The test both writes these values as a window manager and compares them with what the platform
// code sends or reads.
constexpr uint32_t NormalState = 1;
constexpr uint32_t IconicState = 3;

// A program of its own on the display.
class XClient
{
public:
    // A null display name makes xcb use DISPLAY. The root is read only on success, so after a
    // failed connect m_root stays XCB_NONE, and callers check connected() first.
    XClient() : m_c(xcb_connect(nullptr, nullptr))
    {
        if (!xcb_connection_has_error(m_c))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    // Runs whether or not the connection failed, because the constructor always stores what
    // xcb_connect returned.
    ~XClient() { xcb_disconnect(m_c); }
    // Copies are forbidden because two copies would disconnect the same connection twice.
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return !xcb_connection_has_error(m_c); }

    // Passing 0 for only_if_exists creates the atom if the server lacks it. A failed reply yields
    // XCB_NONE. Each call is a blocking round trip, and setText, setCardinal and wmState make one
    // or two every time.
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_NONE);
        std::free(reply);
        return result;
    }

    // Without a parent the window goes under the root, so the default call makes a top-level; a
    // nonzero parent makes a child. Geometry is fixed, no attributes are set (value mask 0), and
    // the window stays unmapped until map() is called.
    xcb_window_t createWindow(xcb_window_t parent = XCB_NONE, bool inputOnly = false)
    {
        const xcb_window_t window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, parent ? parent : m_root, 10, 10, 160,
                          90, 0,
                          inputOnly ? XCB_WINDOW_CLASS_INPUT_ONLY : XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        return window;
    }

    // With format 8, the item count is the byte count of text. The type name picks the encoding,
    // STRING for Latin-1 or UTF8_STRING. Nothing waits for the server here, so call sync() before
    // another connection reads the property.
    void setText(xcb_window_t window, const char* property, const char* type,
                 const QByteArray& text)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, atom(property), atom(type), 8,
                            static_cast<uint32_t>(text.size()), text.constData());
    }

    // Writes exactly one 32-bit CARDINAL item, as _NET_WM_PID is read.
    void setCardinal(xcb_window_t window, const char* property, uint32_t value)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, atom(property), XCB_ATOM_CARDINAL,
                            32, 1, &value);
    }

    // While another client holds the root's substructure redirect, this request goes to that
    // client instead of mapping the window.
    void map(xcb_window_t window) { xcb_map_window(m_c, window); }
    void destroy(xcb_window_t window) { xcb_destroy_window(m_c, window); }

    // Returns once the server has handled every request sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    // Asks for at most two 32-bit words of a WM_STATE-typed property and keeps only the first, the
    // state. An absent property, another type or format, or fewer than 4 bytes gives nullopt.
    // waitUntilManaged treats any value as the sign that a manager has taken the window on.
    std::optional<uint32_t> wmState(xcb_window_t window)
    {
        const xcb_atom_t wmStateAtom = atom("WM_STATE");
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, wmStateAtom, wmStateAtom, 0, 2), nullptr);
        std::optional<uint32_t> state;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            state = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return state;
    }

    // Only looks for one 32-bit window value (4 bytes) in the root's _NET_SUPPORTING_WM_CHECK; the
    // window it names is not inspected.
    bool windowManagerRunning()
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_c,
            xcb_get_property(m_c, 0, m_root, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0,
                             1),
            nullptr);
        const bool running = reply && xcb_get_property_value_length(reply) == 4;
        std::free(reply);
        return running;
    }

    // Takes the redirection of the root's children, as a window manager does,
    // to receive the requests addressed to one. Fails while one runs.
    bool actAsWindowManager()
    {
        // Only one client at a time may select substructure redirect on a window, so the checked
        // request fails while a manager runs. xcb_request_check blocks until the server has
        // answered.
        const uint32_t mask =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            m_c, xcb_change_window_attributes_checked(m_c, m_root, XCB_CW_EVENT_MASK, &mask));
        std::free(error);
        return error == nullptr;
    }

    // What a window manager writes on a window it manages.
    void setWmState(xcb_window_t window, uint32_t state)
    {
        // The second WM_STATE word is the icon window, left as XCB_NONE. The sync lets a read from
        // another connection right after this see the new state.
        const uint32_t value[2] = {state, XCB_NONE};
        const xcb_atom_t wmStateAtom = atom("WM_STATE");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, wmStateAtom, wmStateAtom, 32, 2,
                            value);
        sync();
    }

    // The client messages received since the last call.
    QList<xcb_client_message_event_t> clientMessages()
    {
        // Drains the queue without blocking and frees every event. The 0x7f mask clears the bit
        // set on events delivered by SendEvent, so messages sent by other clients are kept. Map
        // requests and notify events from the redirect are dropped.
        QList<xcb_client_message_event_t> messages;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE)
                messages.append(*reinterpret_cast<xcb_client_message_event_t*>(event));
            std::free(event);
        }
        return messages;
    }

private:
    // Owned by this object and released only in the destructor.
    xcb_connection_t* m_c;
    xcb_window_t m_root = XCB_NONE;
};

// A Qt program's top-level window that counts the close events it gets.
class QtWindow : public QWidget
{
public:
    // The constructor does not show the window. handle() calls winId(), which creates the native X
    // window, so a window can be found by title before it is ever shown.
    explicit QtWindow(const QString& title)
    {
        setWindowTitle(title);
        resize(200, 120);
    }
    WindowHandle handle() { return static_cast<WindowHandle>(winId()); }
    // Incremented on every close event; the base handler accepts the event, so the window then
    // hides.
    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeEvents;
        QWidget::closeEvent(event);
    }
};

// How findsTopLevelWindowsByTitle builds its window: a mapped top-level, a top-level never mapped,
// an InputOnly top-level, or a mapped child of a differently titled top-level.
enum class Kind { Mapped, Unmapped, InputOnly, Child };
// Who owns a window, as its _NET_WM_PID and WM_CLIENT_MACHINE say.
enum class Owner { NotSaid, Program, ThisTest, Gone, OtherMachine };

// The program file of this test, which owns the Qt windows.
QString thisProgram()
{
    // Only the file name, without its directory, is handed to the platform as the program that
    // owns this process's windows.
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

// Needed so both enums can be test data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Owner)

class TestX11WindowSystem : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs these private slots in declaration order, initTestCase once before all others.
    void initTestCase();
    void findsTopLevelWindowsByTitle_data();
    void findsTopLevelWindowsByTitle();
    void closeRequestClosesAQtWindow();
    void closeRequestWithoutDeleteProtocolGoesToTheWindowManager();
    void iconifyRequest();
    void minimiseStartedProgramIconifiesWindowsAsTheyAppear();
    void minimiseStartedProgramAsksAgain_data();
    void minimiseStartedProgramAsksAgain();
    void windowsThatAreGoneAreTolerated();
    void findProgramWindowsLeavesOtherProgramsOut_data();
    void findProgramWindowsLeavesOtherProgramsOut();

private:
    // Waits until a window manager, if any, has taken the window on.
    bool waitUntilManaged(XClient& client, xcb_window_t window);

    // Opened once in initTestCase and shared by every case; cases that need a LinuxPlatform open a
    // separate X11WindowSystem for it.
    std::unique_ptr<platform::X11WindowSystem> m_windows;
    // Decided once from the display, this picks the branch that several cases take.
    bool m_windowManager = false;
};

void TestX11WindowSystem::initTestCase()
{
    // The Qt windows must be X windows, so their winId() values are the handles the window system
    // works with.
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run through tests/support/with-xvfb.sh");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_windows = platform::X11WindowSystem::open();
    QVERIFY(m_windows);
    XClient probe;
    QVERIFY(probe.connected());
    m_windowManager = probe.windowManagerRunning();
    qInfo("%s", m_windowManager ? "with a window manager" : "without a window manager");

    // Each ctest entry names the cases for its setting; a case named by
    // neither would never run. Runs by hand may name any case.
    if (!qEnvironmentVariableIsSet("CALORVUE_X11_ENTRY"))
        return;
    QStringList named;
    // Arguments that are not options name cases; the part before ':' drops a data tag, so
    // "case:tag" counts for case.
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        if (!argument.startsWith(u'-'))
            named << argument.section(u':', 0, 0);
    }
    // The one case that only the other setting can run; this run's entry cannot be expected to
    // name it.
    const QByteArray otherSettingOnly = m_windowManager
                                            ? "minimiseStartedProgramAsksAgain"
                                            : "minimiseStartedProgramIconifiesWindowsAsTheyAppear";
    const QMetaObject* cases = metaObject();
    // Starting at methodOffset skips QObject's own methods. Only private slots are checked, so the
    // private non-slot waitUntilManaged is left out.
    for (int i = cases->methodOffset(); i < cases->methodCount(); ++i) {
        const QMetaMethod method = cases->method(i);
        const QByteArray name = method.name();
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private ||
            name == "initTestCase" || name.endsWith("_data") || name == otherSettingOnly)
            continue;
        QVERIFY2(named.contains(QString::fromLatin1(name)),
                 qPrintable(QStringLiteral("%1 is named by neither X11 entry in "
                                           "tests/platform/CMakeLists.txt")
                                .arg(QString::fromLatin1(name))));
    }
}

bool TestX11WindowSystem::waitUntilManaged(XClient& client, xcb_window_t window)
{
    // Sync first, so the server has every request, including a map, before anything is polled.
    client.sync();
    // Without a manager nothing will ever write WM_STATE, so waiting could only time out.
    if (!m_windowManager)
        return true;
    // qWaitFor processes events between checks and gives up after 5000 ms, returning false.
    return QTest::qWaitFor([&] { return client.wmState(window).has_value(); }, 5000);
}

void TestX11WindowSystem::findsTopLevelWindowsByTitle_data()
{
    QTest::addColumn<QByteArray>("wmName");
    QTest::addColumn<bool>("wmNameInUtf8");
    QTest::addColumn<QByteArray>("netWmName");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");

    // A null array means the property is not set at all, since the test checks isNull rather than
    // emptiness.
    const QByteArray none;
    const QByteArray hw("Heavy Weather");
    QTest::newRow("both names, other case")
        << hw << false << hw << Kind::Mapped << "heavy weather" << true;
    QTest::newRow("longer title") << QByteArray("Heavy Weather 2") << false
                                  << QByteArray("Heavy Weather 2") << Kind::Mapped
                                  << "heavy weather" << false;
    QTest::newRow("shorter title")
        << QByteArray("heavy weathe") << false << QByteArray("heavy weathe") << Kind::Mapped
        << "heavy weather" << false;
    QTest::newRow("WM_NAME only") << QByteArray("HEAVY WEATHER") << false << none << Kind::Mapped
                                  << "heavy weather" << true;
    QTest::newRow("_NET_WM_NAME only")
        << none << false << hw << Kind::Mapped << "heavy weather" << true;
    // WM_NAME matches but _NET_WM_NAME does not, so the window is expected to be missed:
    // _NET_WM_NAME wins when both exist.
    QTest::newRow("_NET_WM_NAME before WM_NAME")
        << hw << false << QByteArray("Station") << Kind::Mapped << "heavy weather" << false;
    // STRING bytes are Latin-1, so the search must decode them and fold case beyond ASCII to match
    // an upper-case query.
    QTest::newRow("WM_NAME in Latin-1") << QByteArray("M\xe9t\xe9o") << false << none
                                        << Kind::Mapped << QString::fromUtf8("MÉTÉO") << true;
    // The same text in WM_NAME, typed UTF8_STRING, must be decoded as UTF-8 instead.
    QTest::newRow("WM_NAME in UTF-8") << QByteArray("Météo") << true << none << Kind::Mapped
                                      << QString::fromUtf8("MÉTÉO") << true;
    QTest::newRow("_NET_WM_NAME in UTF-8") << none << false << QByteArray("Météo") << Kind::Mapped
                                           << QString::fromUtf8("MÉTÉO") << true;
    // Mapping is not required: a titled top-level that was never shown still counts.
    QTest::newRow("unmapped window")
        << hw << false << hw << Kind::Unmapped << "heavy weather" << true;
    QTest::newRow("InputOnly window")
        << hw << false << hw << Kind::InputOnly << "heavy weather" << false;
    QTest::newRow("window inside another")
        << hw << false << hw << Kind::Child << "heavy weather" << false;
    // An empty query must not match a window without any title.
    QTest::newRow("no title") << none << false << none << Kind::Mapped << "" << false;
}

void TestX11WindowSystem::findsTopLevelWindowsByTitle()
{
    QFETCH(QByteArray, wmName);
    QFETCH(bool, wmNameInUtf8);
    QFETCH(QByteArray, netWmName);
    QFETCH(Kind, kind);
    QFETCH(QString, query);
    QFETCH(bool, found);

    XClient program;
    QVERIFY(program.connected());
    xcb_window_t topLevel = XCB_NONE;
    // The parent gets another title, so a match in this row could only come from the child.
    if (kind == Kind::Child) {
        topLevel = program.createWindow();
        program.setText(topLevel, "WM_NAME", "STRING", "Cadre");
    }
    const xcb_window_t window = program.createWindow(topLevel, kind == Kind::InputOnly);
    if (!wmName.isNull())
        program.setText(window, "WM_NAME", wmNameInUtf8 ? "UTF8_STRING" : "STRING", wmName);
    if (!netWmName.isNull())
        program.setText(window, "_NET_WM_NAME", "UTF8_STRING", netWmName);
    // The child is mapped first so it becomes viewable with its parent; only the top-level is
    // managed, so that is the window waited on.
    if (kind == Kind::Child) {
        program.map(window);
        program.map(topLevel);
        QVERIFY(waitUntilManaged(program, topLevel));
    } else if (kind == Kind::Mapped) {
        program.map(window);
        QVERIFY(waitUntilManaged(program, window));
    }
    // Covers the unmapped and InputOnly rows, where no waitUntilManaged has synced.
    program.sync();

    // The comparison is exact, so no other window on the display may carry a matching title.
    const QList<WindowHandle> expected =
        found ? QList{WindowHandle(window)} : QList<WindowHandle>{};
    QCOMPARE(m_windows->findWindows(query), expected);
}

void TestX11WindowSystem::closeRequestClosesAQtWindow()
{
    QtWindow window(QStringLiteral("Heavy Weather"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const WindowHandle handle = window.handle();
    // Retried because the title can reach the server after the window is exposed.
    QTRY_COMPARE(m_windows->findWindows(QStringLiteral("heavy weather")), QList{handle});

    m_windows->requestClose(handle);

    // Exactly one close event: the request must reach the window once.
    QTRY_COMPARE_WITH_TIMEOUT(window.closeEvents, 1, 5000);
    QTRY_VERIFY(!window.isVisible());
}

void TestX11WindowSystem::closeRequestWithoutDeleteProtocolGoesToTheWindowManager()
{
    auto program = std::make_unique<XClient>();
    // No WM_PROTOCOLS is set, so the window does not take WM_DELETE_WINDOW and requestClose has to
    // fall back to the window manager.
    const xcb_window_t window = program->createWindow();
    program->setText(window, "WM_NAME", "STRING", "Heavy Weather");

    if (m_windowManager) {
        // Asked through _NET_CLOSE_WINDOW, the window manager ends a program
        // that takes no WM_DELETE_WINDOW.
        program->map(window);
        QVERIFY(waitUntilManaged(*program, window));
        m_windows->requestClose(window);
        QTRY_VERIFY_WITH_TIMEOUT(m_windows->findWindows(QStringLiteral("heavy weather")).isEmpty(),
                                 5000);
        return;
    }

    // Without a running manager the test takes the role itself, and then reads what requestClose
    // sent to the root.
    XClient manager;
    QVERIFY(manager.actAsWindowManager());
    program->sync();
    m_windows->requestClose(window);
    QList<xcb_client_message_event_t> messages;
    // Each clientMessages call drains the queue, so the messages are gathered across retries
    // before being counted.
    QTRY_VERIFY_WITH_TIMEOUT(!(messages += manager.clientMessages()).isEmpty(), 5000);
    QCOMPARE(messages.size(), 1);
    const xcb_client_message_event_t& message = messages.first();
    QCOMPARE(message.type, manager.atom("_NET_CLOSE_WINDOW"));
    QCOMPARE(message.window, window);
    QCOMPARE(message.format, uint8_t(32));
    // The second data word of _NET_CLOSE_WINDOW is the EWMH source indication.
    QCOMPARE(message.data.data32[1], 2u);
}

void TestX11WindowSystem::iconifyRequest()
{
    if (m_windowManager) {
        QtWindow window(QStringLiteral("Heavy Weather"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(m_windows->isShownNormally(window.handle()), 5000);

        m_windows->requestIconify(window.handle());

        // Both Qt's own view of the window and WM_STATE, read over an independent connection, must
        // show it iconic.
        QTRY_VERIFY_WITH_TIMEOUT(window.isMinimized(), 5000);
        QVERIFY(!m_windows->isShownNormally(window.handle()));
        XClient observer;
        QCOMPARE(observer.wmState(window.handle()), std::optional<uint32_t>(IconicState));
        return;
    }

    XClient program;
    const xcb_window_t window = program.createWindow();
    program.setText(window, "WM_NAME", "STRING", "Heavy Weather");
    XClient manager;
    QVERIFY(manager.actAsWindowManager());
    program.sync();
    // A window that no manager has marked with WM_STATE does not count as shown normally.
    QVERIFY(!m_windows->isShownNormally(window));

    m_windows->requestIconify(window);

    QList<xcb_client_message_event_t> messages;
    QTRY_VERIFY_WITH_TIMEOUT(!(messages += manager.clientMessages()).isEmpty(), 5000);
    QCOMPARE(messages.size(), 1);
    const xcb_client_message_event_t& message = messages.first();
    // An ICCCM iconify request is WM_CHANGE_STATE to the root with IconicState in its first word.
    QCOMPARE(message.type, manager.atom("WM_CHANGE_STATE"));
    QCOMPARE(message.window, window);
    QCOMPARE(message.format, uint8_t(32));
    QCOMPARE(message.data.data32[0], IconicState);
}

void TestX11WindowSystem::minimiseStartedProgramIconifiesWindowsAsTheyAppear()
{
    QVERIFY2(m_windowManager,
             "only a window manager iconifies windows: platform_x11_with_wm runs this case");
    // The platform gets its own window system and watches through it while the test checks through
    // m_windows.
    platform::LinuxPlatform system(platform::X11WindowSystem::open());
    // This test's own file name, so the Qt windows of this process count as the program's windows.
    system.minimiseStartedProgram(QStringLiteral("heavy weather"), thisProgram());

    // Programs often create their window, title included, some time before
    // they show it; the watch sees it while no window manager has it yet.
    QtWindow station(QStringLiteral("Heavy Weather"));
    QtWindow other(QStringLiteral("Heavy Weather 2"));
    const WindowHandle handle = station.handle();
    // winId() already made the native windows, so the watch can see the titled window before any
    // manager has it.
    QTRY_COMPARE(system.findWindows(QStringLiteral("heavy weather")), QList{handle});
    // Keeps both windows unshown for a while, so the window is found before the manager takes it
    // on.
    QTest::qWait(600);
    station.show();
    other.show();

    QTRY_VERIFY_WITH_TIMEOUT(station.isMinimized(), 5000);
    // The longer title is not a match, so that window must stay shown.
    QVERIFY(m_windows->isShownNormally(other.handle()));
    QVERIFY(!other.isMinimized());

    // A window that shows itself again soon after is sent back.
    station.showNormal();
    // First wait until the window is really shown again, then until the watch iconifies it once
    // more.
    QTRY_VERIFY_WITH_TIMEOUT(m_windows->isShownNormally(handle), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(station.isMinimized(), 5000);
    QVERIFY(!other.isMinimized());

    // Once the watch is over, a window the user shows again stays shown.
    QTRY_VERIFY_WITH_TIMEOUT(!system.isWatching(), 15000);
    station.showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(m_windows->isShownNormally(handle), 5000);
    QVERIFY(!station.isMinimized());
    QVERIFY(!system.isWatching());
}

void TestX11WindowSystem::minimiseStartedProgramAsksAgain_data()
{
    // iconifiedAtRequest is the request the fake manager honours (0 for never).
    // shownAgainAtRequest is the request after which it shows the window again and then honours
    // the next one. requests is the count expected before the watch ends.
    QTest::addColumn<int>("iconifiedAtRequest");
    QTest::addColumn<int>("shownAgainAtRequest");
    QTest::addColumn<int>("requests");
    const int all = platform::LinuxPlatform::IconifyRequestsPerWindow;
    QTest::newRow("iconified at once") << 1 << 0 << 1;
    QTest::newRow("first request lost") << 2 << 0 << 2;
    QTest::newRow("three requests lost") << 4 << 0 << 4;
    // Traced through receive: request 1 both iconifies and re-shows the window, request 2 equals
    // shownAgain + 1 and iconifies it, so two requests are sent.
    QTest::newRow("shown again after the first") << 1 << 1 << 2;
    // No condition in receive ever holds, so the window stays NormalState and the platform must
    // stop after its limit per window.
    QTest::newRow("never iconified: a bounded number of requests") << 0 << 0 << all;
}

// A window manager of the test's own, which carries out only some requests,
// stands for a busy one; the window the program shows twice stands for one
// run under Wine.
void TestX11WindowSystem::minimiseStartedProgramAsksAgain()
{
    QFETCH(int, iconifiedAtRequest);
    QFETCH(int, shownAgainAtRequest);
    QFETCH(int, requests);
    QVERIFY2(!m_windowManager, "the test itself plays the window manager: "
                               "platform_x11_without_wm runs this case");

    XClient program;
    const xcb_window_t window = program.createWindow();
    program.setText(window, "WM_NAME", "STRING", "Heavy Weather");
    XClient manager;
    QVERIFY(manager.actAsWindowManager());
    // The map is redirected to the test's manager, which then marks the window NormalState itself,
    // as a manager does once it shows a window.
    program.map(window);
    program.sync();
    manager.setWmState(window, NormalState);

    platform::LinuxPlatform system(platform::X11WindowSystem::open());
    // The window sets no _NET_WM_PID, so the program name cannot exclude it.
    system.minimiseStartedProgram(QStringLiteral("heavy weather"),
                                  QStringLiteral("heavy weather.exe"));
    int received = 0;
    // Counts only iconify requests for this window and answers them as the row dictates; each
    // setWmState syncs before the next check. It reports done once the watch has ended.
    const auto receive = [&] {
        for (const xcb_client_message_event_t& message : manager.clientMessages()) {
            if (message.type != manager.atom("WM_CHANGE_STATE") || message.window != window ||
                message.data.data32[0] != IconicState)
                continue;
            ++received;
            if (received == iconifiedAtRequest ||
                (shownAgainAtRequest > 0 && received == shownAgainAtRequest + 1))
                manager.setWmState(window, IconicState);
            if (received == shownAgainAtRequest)
                manager.setWmState(window, NormalState);
        }
        return !system.isWatching();
    };
    QTRY_VERIFY_WITH_TIMEOUT(receive(), 40000);
    // The exact count checks both that lost requests are asked again and that asking stops.
    QCOMPARE(received, requests);
    // Shown normally at the end exactly when the manager never honoured a request.
    QCOMPARE(m_windows->isShownNormally(window), iconifiedAtRequest == 0);
}

void TestX11WindowSystem::windowsThatAreGoneAreTolerated()
{
    XClient program;
    const xcb_window_t gone = program.createWindow();
    program.destroy(gone);
    program.sync();

    // A destroyed window's id and 0 must produce no failure in any call, and neither counts as
    // shown normally.
    for (WindowHandle window : {WindowHandle(gone), WindowHandle(0)}) {
        m_windows->requestClose(window);
        m_windows->requestIconify(window);
        QVERIFY(!m_windows->isShownNormally(window));
    }
    m_windows->beep();

    // A later search must still work, so errors from the calls above must leave the connection
    // usable.
    const xcb_window_t window = program.createWindow();
    program.setText(window, "_NET_WM_NAME", "UTF8_STRING", "Heavy Weather");
    program.sync();
    QCOMPARE(m_windows->findWindows(QStringLiteral("heavy weather")), QList{WindowHandle(window)});
}

void TestX11WindowSystem::findProgramWindowsLeavesOtherProgramsOut_data()
{
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("found");
    // No pid, so the owner cannot be checked and the window stays in.
    QTest::newRow("no _NET_WM_PID") << Owner::NotSaid << QString() << true;
    // Matched by the last path component, case ignored, whether the separators are backslashes or
    // slashes.
    QTest::newRow("Heavy Weather under Wine")
        << Owner::Program << "C:\\Program Files\\Heavy Weather\\HEAVY WEATHER.EXE" << true;
    QTest::newRow("the simulator, native")
        << Owner::Program << "/tmp/station/heavy weather.exe" << true;
    QTest::newRow("a file manager") << Owner::Program << "/usr/bin/nautilus" << false;
    // The pid is this test's process, which is not running the named program, so it is left out.
    QTest::newRow("another Qt program") << Owner::ThisTest << QString() << false;
    // The pid names no live process, so the owner cannot be known and the window stays in.
    QTest::newRow("process gone") << Owner::Gone << QString() << true;
    // The pid belongs to a process on another host, so it cannot be looked up here.
    QTest::newRow("process of another machine") << Owner::OtherMachine << QString() << true;
}

// Windows titled "Heavy Weather" of processes running other programs are left
// out; those whose process cannot be known stay in.
void TestX11WindowSystem::findProgramWindowsLeavesOtherProgramsOut()
{
    QFETCH(Owner, owner);
    QFETCH(QString, program);
    QFETCH(bool, found);

    // A process whose command line starts with `program`, as Wine's does.
    QProcess process;
    uint32_t pid = 0;
    if (owner == Owner::Program || owner == Owner::Gone) {
        // exec -a sets the process's argv[0] to the third argument ($0), so its command line
        // starts with that path while sleep keeps it alive.
        process.start(QStringLiteral("bash"),
                      {QStringLiteral("-c"), QStringLiteral("exec -a \"$0\" sleep 60"),
                       owner == Owner::Program ? program : QStringLiteral("gone")});
        QVERIFY(process.waitForStarted());
        pid = static_cast<uint32_t>(process.processId());
        if (owner == Owner::Gone) {
            // Killed and reaped, so the recorded pid no longer names a running process.
            process.kill();
            QVERIFY(process.waitForFinished());
        }
    } else if (owner == Owner::ThisTest || owner == Owner::OtherMachine) {
        pid = static_cast<uint32_t>(QCoreApplication::applicationPid());
    }

    XClient client;
    const xcb_window_t window = client.createWindow();
    client.setText(window, "WM_NAME", "STRING", "Heavy Weather");
    // pid 0 stands for the row without _NET_WM_PID, so the property is left unset.
    if (pid != 0)
        client.setCardinal(window, "_NET_WM_PID", pid);
    if (owner == Owner::OtherMachine)
        client.setText(window, "WM_CLIENT_MACHINE", "STRING", "ailleurs.example");
    client.sync();

    platform::LinuxPlatform system(platform::X11WindowSystem::open());
    const QList<WindowHandle> expected =
        found ? QList{WindowHandle(window)} : QList<WindowHandle>{};
    // Element by element: QList's own comparison hands memcmp a null pointer
    // for an empty list.
    QTRY_VERIFY(std::ranges::equal(system.findProgramWindows(QStringLiteral("heavy weather"),
                                                             QStringLiteral("heavy weather.exe")),
                                   expected));
    // Plain findWindows ignores the owner, so the window is found in every row.
    QCOMPARE(system.findWindows(QStringLiteral("heavy weather")), QList{WindowHandle(window)});
    // Only the Program rows still have a sleeping process; killing it keeps it from outliving the
    // case.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

// Creates the application object the Qt windows need, then runs the slots.
QTEST_MAIN(TestX11WindowSystem)
#include "tst_x11windowsystem.moc"
