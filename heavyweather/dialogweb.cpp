// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "heavyweather/dialogweb.h"

#include "app/controles.h"
#include "app/programme.h"
#include "app/twips.h"
#include "platform/messageboxes.h"
#include "platform/platform.h"
#include "resources/icones.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

namespace {

QLabel* etiquette(const QString& texte, QWidget* parent, const QRect& geometrie)
{
    // Every label of the dialog is made here, so none of them passes its mouse moves on to the
    // window.
    auto* label = new QLabel(texte, parent);
    label->setGeometry(geometrie);
    // Moves over another control are not moves over the window's free area.
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

QLabel* etiquetteCentree(const QString& texte, QWidget* parent, const QRect& geometrie)
{
    QLabel* label = etiquette(texte, parent, geometrie);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// Makes the label's text fit its box, with a smaller font when it must: the
// faces available here are wider than "MS Sans Serif".
void ajusterPolice(QLabel* label)
{
    QFont police = label->font();
    // The measure uses the label's own alignment and wrapping, so it wraps the text the way the
    // label will draw it.
    const int drapeaux = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    auto tient = [&] {
        // The box is bounded only by the label's width; the 10000 height lets the text's real
        // height come out, which is then compared with the label's.
        const QRect boite = QFontMetrics(police).boundingRect(QRect(0, 0, label->width(), 10000),
                                                              drapeaux, label->text());
        return boite.width() <= label->width() && boite.height() <= label->height();
    };
    // The font shrinks by 0.25 point until the text fits, but stops near 6 points even if it still
    // does not fit: from 8.25 points that is at most 9 steps.
    while (!tient() && police.pointSizeF() > 6)
        police.setPointSizeF(police.pointSizeF() - 0.25);
    label->setFont(police);
}

const QString AdresseAbsente = QStringLiteral("Adresse non fournie avec cette copie de Calorvue.");

} // namespace

QString DialogWeb::adresseTelechargement()
{
    // The address is a macro fixed when the program is built, not a setting read at run time.
    return QStringLiteral(CALORVUE_URL_TELECHARGEMENT);
}

DialogWeb::Controles& DialogWeb::c()
{
    // Any accessor builds the window first if it is not loaded.
    load();
    return m_c;
}

QWidget* DialogWeb::createControls()
{
    auto* w = new QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    w->setWindowTitle(QStringLiteral("Calorvue"));
    w->setWindowIcon(iconeProgramme());
    w->setFixedSize(twips::taille(5835, 4080));
    w->setFont(policeSansSerif(8.25));
    // Tracking lets moves with no button pressed reach the window as MouseMove events, which the
    // filter turns into Form_MouseMove.
    w->setMouseTracking(true);
    Controles& k = m_c;
    k.fenetre = w;

    k.Image1 = etiquette(QString(), w, twips::rect(480, 120, 525, 570));
    k.Image1->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(35, 38));
    k.Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    k.Label1 = etiquetteCentree(QStringLiteral("NE trouve pas le fichier currdat.lst"), w,
                                twips::rect(1200, 240, 4215, 375));
    QFont titre = policeSansSerif(12);
    titre.setBold(true);
    k.Label1->setFont(titre);
    k.Label2 = etiquetteCentree(
        QStringLiteral("Problème possible : Mauvaise version de Heawy Weather.(Calorvue "
                       "fonctionne qu'à partir de la version  2.0 Br de Heawy Weather)"),
        w, twips::rect(1200, 840, 3135, 615));
    k.Label3 = etiquetteCentree(
        QStringLiteral("Solution : Désinstallez la version (2.10) du programme Heavy Weather,et "
                       "installer la Version 2.0 Beta Release HeavyWeather."),
        w, twips::rect(1200, 1560, 3135, 735));
    k.Label4 = etiquette(QStringLiteral("Téléchargez  Heavy Weather Version 2.0 Beta Release :"), w,
                         twips::rect(720, 2520, 4095, 255));

    // Only the three body texts shrink; the bold 12-point title and the link keep their fonts.
    for (QLabel* texte : {k.Label2, k.Label3, k.Label4})
        ajusterPolice(texte);

    // Without a download address in the build settings, no link is offered.
    const QString adresse = adresseTelechargement();
    k.Label5 = etiquette(adresse.isEmpty() ? AdresseAbsente : adresse, w,
                         twips::rect(120, 2880, 5655, 255));
    if (!adresse.isEmpty()) {
        QFont lien = policeSansSerif(8.25);
        lien.setUnderline(true);
        lien.setBold(false);
        k.Label5->setFont(lien);
        QPalette couleurLien = k.Label5->palette();
        couleurLien.setColor(QPalette::WindowText, QColor(0, 128, 0));
        k.Label5->setPalette(couleurLien);
        k.Label5->setCursor(Qt::PointingHandCursor);
        k.Label5->setMouseTracking(true);
        // Only a label that shows an address gets the filter; AdresseAbsente stays plain text that
        // reacts to nothing.
        k.Label5->installEventFilter(this);
    }

    k.Command1 = new QPushButton(QStringLiteral("OK"), w);
    k.Command1->setGeometry(twips::rect(2280, 3360, 1095, 495));
    k.Command1->setDefault(true);
    k.Command1->setFocus();
    connect(k.Command1, &QPushButton::clicked, this, &DialogWeb::Command1_Click);
    return w;
}

void DialogWeb::onLoad()
{
    // A press left over from an earlier showing must not complete a click in this one.
    m_lienPresse = false;
    // The beep comes from onLoad, so it sounds each time the window is created, not each time it
    // is shown.
    m_programme.platform.beep();
}

void DialogWeb::onUnload()
{
    // After unloading, the filter's null checks no longer match the old widgets, and the next
    // accessor call builds fresh ones.
    m_c = {};
}

bool DialogWeb::eventFilter(QObject* watched, QEvent* event)
{
    // A move over the window is not consumed; it still goes on to Form::eventFilter.
    if (m_c.fenetre && watched == m_c.fenetre && event->type() == QEvent::MouseMove)
        Form_MouseMove();
    if (m_c.Label5 && watched == m_c.Label5) {
        switch (event->type()) {
        case QEvent::MouseMove:
            Label5_MouseMove();
            // Consuming the link's events keeps the label's own handling out of them.
            return true;
        case QEvent::MouseButtonPress:
            m_lienPresse = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            return true;
        case QEvent::MouseButtonRelease: {
            const auto* souris = static_cast<QMouseEvent*>(event);
            // A click needs a left press and a left release, both on the link, with the release
            // inside its rectangle. Pressing, dragging off and releasing outside opens nothing.
            const bool clic = m_lienPresse && souris->button() == Qt::LeftButton &&
                              m_c.Label5->rect().contains(souris->position().toPoint());
            m_lienPresse = false;
            if (clic)
                Label5_Click();
            return true;
        }
        default:
            break;
        }
    }
    return Form::eventFilter(watched, event);
}

void DialogWeb::setLienGras(bool gras)
{
    // Called on every mouse move, and through c() it loads the window if needed.
    QLabel* lien = c().Label5;
    QFont police = lien->font();
    // Setting the same font again on each move is skipped.
    if (police.bold() == gras)
        return;
    police.setBold(gras);
    lien->setFont(police);
}

void DialogWeb::Form_MouseMove()
{
    setLienGras(false);
}

void DialogWeb::Label5_MouseMove()
{
    setLienGras(true);
}

void DialogWeb::Label5_Click()
{
    const QString adresse = adresseTelechargement();
    if (adresse.isEmpty())
        return;
    // If the browser cannot be opened, a warning repeats the address so the user can copy it; the
    // dialog stays open either way.
    if (!m_programme.platform.openUrl(QUrl(adresse)))
        m_programme.messages.show(
            platform::MessageBoxes::Icon::Warning, platform::MessageBoxes::Buttons::Ok,
            QStringLiteral("Calorvue"),
            QStringLiteral("Impossible d'ouvrir l'adresse dans le navigateur :\n%1").arg(adresse));
}

void DialogWeb::Command1_Click()
{
    unload();
}

QLabel* DialogWeb::Image1()
{
    return c().Image1;
}
QLabel* DialogWeb::Label1()
{
    return c().Label1;
}
QLabel* DialogWeb::Label2()
{
    return c().Label2;
}
QLabel* DialogWeb::Label3()
{
    return c().Label3;
}
QLabel* DialogWeb::Label4()
{
    return c().Label4;
}
QLabel* DialogWeb::Label5()
{
    return c().Label5;
}
QPushButton* DialogWeb::Command1()
{
    return c().Command1;
}
