#include "app/programme.h"
#include "app/widgetmessageboxes.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "resources/icones.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The windows are small and repaint a few hundred pixels at a time: sending
    // them over the X connection costs less than a shared-memory image, with
    // which drawing again over a part already sent waits for the server's
    // reply. A value set by the user stays.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(iconeProgramme());
    const std::unique_ptr<platform::Platform> systeme = platform::createPlatform();
    platform::SystemClock horloge;
    WidgetMessageBoxes messages;
    Programme programme(*systeme, horloge, messages, systeme->programFolder());
    QObject::connect(&programme, &Programme::termine, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    programme.demarrer();
    if (programme.aucuneFenetreChargee())
        return 0;
    return app.exec();
}
