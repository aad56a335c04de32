#include "app/programme.h"
#include "app/widgetmessageboxes.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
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
