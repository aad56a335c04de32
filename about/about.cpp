#include "about/about.h"

#include "app/twips.h"

#include <QLabel>

namespace {

QWidget* fenetre(const QString& titre, int largeurTwips, int hauteurTwips)
{
    auto* w = new QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    w->setWindowTitle(titre);
    w->setFixedSize(twips::taille(largeurTwips, hauteurTwips));
    return w;
}

} // namespace

QWidget* About::createControls()
{
    QWidget* w = fenetre(QStringLiteral("About Vell"), 4680, 3960);
    auto* label = new QLabel(QStringLiteral("Calorvue"), w);
    label->setGeometry(twips::rect(1200, 240, 2655, 615));
    return w;
}
