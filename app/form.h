// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class Programme;

// A window of the program: one object for the whole run whose controls exist
// only while it is loaded. Referring to a control loads the window hidden and
// runs its load step; show() does not wait; unload() destroys the controls and
// stops their timers while the object's own variables stay; from then on no
// click or tick of those controls reaches a handler.
//
// Once the program is ending (Programme::fenetrePermise()), a window is not
// loaded or shown any more: referring to a control then gives controls that
// are never shown, whose load step does not run and whose signals reach no
// handler, and that are unloaded at the next pass of the event loop.
class Form : public QObject
{
    Q_OBJECT
public:
    explicit Form(Programme& programme);
    ~Form() override;

    bool isLoaded() const { return m_window != nullptr; }
    // Loads the window if needed and returns it.
    QWidget* window();
    void load();
    void show();
    void hide();
    void unload();
    bool isVisible() const;
    void setEnabled(bool enabled);
    bool isEnabled() const;
    // Stops every timer of the window, if loaded.
    void arreterMinuteries();
    // As if the user closed the window from its title bar.
    void requestClose() { onCloseRequested(); }

signals:
    void loaded();
    void unloaded();

protected:
    // Builds the window and its controls, hidden.
    virtual QWidget* createControls() = 0;
    // The load step, run once the controls exist.
    virtual void onLoad() {}
    // Run before the controls are destroyed; forget every pointer to them here.
    virtual void onUnload() {}
    // The user closed the window from its title bar; unloads by default.
    virtual void onCloseRequested() { unload(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Keeps the controls' data until the window's widgets are gone (they are
    // deleted later, and may still refer to it).
    template <class T> void libererAvecFenetre(std::unique_ptr<T>& controles)
    {
        T* k = controles.release();
        if (m_window)
            QObject::connect(m_window, &QObject::destroyed, [k] { delete k; });
        else
            delete k;
    }

    Programme& m_programme;

private:
    QPointer<QWidget> m_window;
    bool m_loading = false;
};
