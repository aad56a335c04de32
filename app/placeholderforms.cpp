/*
 * Builds the controls of three small dialogs (the installation, the options and the about box) as
 * fixed-size top-level windows whose sizes and positions are given in twips and converted by
 * twips::taille and twips::rect. FormOption keeps pointers to its frame and its OK button. Its
 * accessors load the form before handing them out, and onUnload clears them once the widgets are
 * gone.
 */
#include "app/placeholderforms.h"

#include "app/enregistreur.h"
#include "app/programme.h"
#include "app/twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

QWidget* fenetre(const QString& titre, int largeurTwips, int hauteurTwips)
{
    // Without a parent, each form is its own top-level dialog.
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
    // The main window is hidden while the installation dialog is loaded.
    m_programme.enregistreur().hide();
}

QWidget* FormOption::createControls()
{
    QWidget* w = fenetre(QStringLiteral("Options"), 4800, 3600);
    m_frame1 = new QFrame(w);
    m_frame1->setGeometry(twips::rect(120, 120, 4500, 2400));
    m_commandOK = new QPushButton(QStringLiteral("OK"), w);
    m_commandOK->setGeometry(twips::rect(1800, 2880, 975, 375));
    return w;
}

void FormOption::onUnload()
{
    // The widgets are gone with the window, so the pointers are reset to avoid being handed out
    // dangling.
    m_frame1 = nullptr;
    m_commandOK = nullptr;
}

QFrame* FormOption::Frame1()
{
    // load() runs first, so the pointer has been set by createControls even when the dialog was
    // not open.
    load();
    return m_frame1;
}

QPushButton* FormOption::CommandOK()
{
    load();
    return m_commandOK;
}

QWidget* About::createControls()
{
    QWidget* w = fenetre(QStringLiteral("About Vell"), 4680, 3960);
    auto* label = new QLabel(QStringLiteral("Calorvue"), w);
    label->setGeometry(twips::rect(1200, 240, 2655, 615));
    return w;
}
