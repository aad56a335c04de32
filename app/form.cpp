// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/form.h"

#include "app/programme.h"

#include <QCloseEvent>
#include <QTimer>

namespace {

void arreterMinuteriesDe(QWidget* w)
{
    for (QTimer* timer : w->findChildren<QTimer*>())
        timer->stop();
}

// Nothing the window's controls do reaches a handler any more: no input, no
// timer, no signal.
void neutraliser(QWidget* w)
{
    arreterMinuteriesDe(w);
    w->hide();
    w->setEnabled(false);
    w->blockSignals(true);
    // Every descendant is blocked too, since a child control's signals go straight to their
    // handlers without passing through the window.
    for (QObject* enfant : w->findChildren<QObject*>())
        enfant->blockSignals(true);
}

} // namespace

Form::Form(Programme& programme) : m_programme(programme) {}

Form::~Form()
{
    delete m_window;
}

QWidget* Form::window()
{
    load();
    return m_window;
}

void Form::load()
{
    // m_loading stops re-entry: a control referred to from createControls() or onLoad() calls
    // window() again, which would otherwise build a second set of controls.
    if (m_window || m_loading)
        return;
    // A refused window is still built so callers get real controls, but they are neutralised and
    // unloaded on the next pass of the event loop.
    const bool permise = m_programme.fenetrePermise(*this);
    m_loading = true;
    QWidget* w = createControls();
    // Closing must never delete the widget; the close is turned into onCloseRequested() by
    // eventFilter().
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!permise) {
        neutraliser(w);
        m_window = w;
        m_loading = false;
        QTimer::singleShot(0, this, &Form::unload);
        return;
    }
    w->installEventFilter(this);
    m_window = w;
    // m_window is set before onLoad(), so the controls it refers to are found loaded instead of
    // loading again.
    onLoad();
    m_loading = false;
    emit loaded();
}

void Form::show()
{
    if (m_programme.fenetrePermise(*this))
        window()->show();
}

void Form::hide()
{
    if (m_window)
        m_window->hide();
}

void Form::unload()
{
    if (!m_window)
        return;
    onUnload();
    QWidget* w = m_window;
    // m_window is cleared before the controls are neutralised, so isLoaded() is already false
    // while onUnload()'s callers and deferred deletion finish.
    m_window = nullptr;
    w->removeEventFilter(this);
    neutraliser(w);
    // Unloading may start from a handler of one of the window's own controls.
    w->deleteLater();
    emit unloaded();
}

bool Form::isVisible() const
{
    return m_window && m_window->isVisible();
}

void Form::setEnabled(bool enabled)
{
    window()->setEnabled(enabled);
}

void Form::arreterMinuteries()
{
    if (m_window)
        arreterMinuteriesDe(m_window);
}

bool Form::isEnabled() const
{
    return m_window && m_window->isEnabled();
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    // The close is ignored and handed to onCloseRequested(), whose default unloads the window.
    if (watched == m_window && event->type() == QEvent::Close) {
        event->ignore();
        onCloseRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
