#include "heavyweather/dialogweb.h"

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

QWidget* DialogWeb::createControls()
{
    QWidget* w = fenetre(QStringLiteral("Calorvue"), 5835, 4080);
    auto* label = new QLabel(QStringLiteral("NE trouve pas le fichier currdat.lst"), w);
    label->setGeometry(twips::rect(1200, 240, 4215, 375));
    return w;
}
