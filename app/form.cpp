#include "app/form.h"

#include <QCloseEvent>
#include <QTimer>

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
    if (m_window || m_loading)
        return;
    m_loading = true;
    QWidget* w = createControls();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->installEventFilter(this);
    m_window = w;
    onLoad();
    m_loading = false;
    emit loaded();
}

void Form::show()
{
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
    m_window = nullptr;
    for (QTimer* timer : w->findChildren<QTimer*>())
        timer->stop();
    w->removeEventFilter(this);
    w->hide();
    w->setEnabled(false);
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

bool Form::isEnabled() const
{
    return m_window && m_window->isEnabled();
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        event->ignore();
        onCloseRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
