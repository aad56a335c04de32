#include "config/formoption.h"

#include "app/twips.h"

#include <QFrame>
#include <QPushButton>

namespace {

QWidget* fenetre(const QString& titre, int largeurTwips, int hauteurTwips)
{
    auto* w = new QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    w->setWindowTitle(titre);
    w->setFixedSize(twips::taille(largeurTwips, hauteurTwips));
    return w;
}

} // namespace

QWidget* FormOption::createControls()
{
    QWidget* w = fenetre(QStringLiteral("Calorvue           Option"), 5100, 5100);
    m_frame1 = new QFrame(w);
    m_frame1->setGeometry(twips::rect(120, 120, 4500, 2400));
    m_commandOK = new QPushButton(QStringLiteral("OK"), w);
    m_commandOK->setGeometry(twips::rect(1800, 2880, 975, 375));
    return w;
}

void FormOption::onUnload()
{
    m_frame1 = nullptr;
    m_commandOK = nullptr;
}

QFrame* FormOption::Frame1()
{
    load();
    return m_frame1;
}

QPushButton* FormOption::CommandOK()
{
    load();
    return m_commandOK;
}
