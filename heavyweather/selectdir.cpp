#include "heavyweather/selectdir.h"

#include "app/enregistreur.h"
#include "app/programme.h"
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

QWidget* SelectDir::createControls()
{
    QWidget* w = fenetre(QStringLiteral("Calorvue           ..::  INSTALLATION  ::.."), 4215, 3405);
    auto* label = new QLabel(QStringLiteral("Indiquer le dossier de Heavy Weather :"), w);
    label->setGeometry(twips::rect(600, 120, 1455, 375));
    return w;
}

void SelectDir::onLoad()
{
    m_programme.enregistreur().hide();
}
