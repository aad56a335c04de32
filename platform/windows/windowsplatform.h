#pragma once

#include "platform/qtplatform.h"

namespace platform {

// The Windows backend (placeholder until the Win32 calls land): programs are
// started from their folder; other programs' windows are neither found nor
// touched.
class WindowsPlatform : public QtPlatform
{
public:
    explicit WindowsPlatform(QString programFolder = {});

    LaunchResult launchFromFolder(const QString& folder, const QString& fileName) override;
    void minimiseStartedProgram(const QString& windowTitle) override;
    void sendKeys(const QString& keys) override;

    QList<WindowHandle> findWindows(const QString& title) override;
    void requestClose(WindowHandle window) override;
    void requestIconify(WindowHandle window) override;
    void beep() override;
};

} // namespace platform
