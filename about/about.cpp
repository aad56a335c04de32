// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/about.h"

#include "app/controles.h"
#include "app/programme.h"
#include "app/twips.h"
#include "platform/platform.h"
#include "resources/icones.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace {

const QColor VertLien(0, 128, 0);

// "V 1.00" for version 1.0.x: the major number and the minor one on two digits.
QString versionAffichee()
{
    // The version is split on dots, so "1.0.3" gives the parts "1", "0" and "3", a minor number of
    // 0 and the text "V 1.00"; a version without a dot keeps its only part as major and shows a
    // minor of 00, because split always returns at least one part.
    const QStringList parties = QStringLiteral(CALORVUE_VERSION).split(u'.');
    const int mineure = parties.size() > 1 ? parties[1].toInt() : 0;
    return QStringLiteral("V %1.%2").arg(parties[0]).arg(mineure, 2, 10, QChar(u'0'));
}

QString adresseMail()
{
    return QString::fromUtf8(CALORVUE_AUTEUR_EMAIL);
}

QString adresseSite()
{
    return QString::fromUtf8(CALORVUE_AUTEUR_SITE);
}

QString texteMail()
{
    return adresseMail().isEmpty() ? QStringLiteral(CALORVUE_TITULAIRE) : adresseMail();
}

QString texteSite()
{
    // Without a web address, the caption shows the licence in short instead.
    return adresseSite().isEmpty() ? QStringLiteral("Logiciel libre, GPL v3+") : adresseSite();
}

// Plain text, so an address is shown exactly as written and never read as rich text; the parent
// owns the new label.
QLabel* label(const QString& nom, const QString& texte, QWidget* parent, const QRect& geometrie)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometrie);
    return l;
}

// Top-left alignment keeps a picture smaller than its rectangle in the corner rather than centred.
QLabel* image(const QString& nom, const QPixmap& pixmap, QWidget* parent, const QRect& geometrie)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nom);
    l->setPixmap(pixmap);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(geometrie);
    return l;
}

// A frameless container that gathers an icon and its caption into one area for hovering and
// clicking.
QFrame* zoneLien(const QString& nom, QWidget* parent, const QRect& geometrie)
{
    auto* f = new QFrame(parent);
    f->setObjectName(nom);
    f->setFrameShape(QFrame::NoFrame);
    f->setGeometry(geometrie);
    return f;
}

// Only the text colour changes, in a copy of the palette that is then set back, so the label's
// other roles stay as they were.
void colorer(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

} // namespace

// Sizes and positions are in twips, turned into pixels by the twips helpers; the window is kept in
// m_fenetre so that eventFilter can tell a move over the background from a move over a link.
QWidget* About::createControls()
{
    auto* w = new QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    m_fenetre = w;
    w->setObjectName(QStringLiteral("About"));
    w->setWindowTitle(QStringLiteral("About Vell"));
    w->setWindowIcon(iconeProgramme());
    w->setFixedSize(twips::taille(4680, 3960));
    w->setFont(policeSansSerif(8.25));

    auto* frame1 = new QGroupBox(w);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(twips::rect(240, 120, 4215, 1335));
    image(QStringLiteral("Image3"), iconeProgramme().pixmap(48, 48), frame1,
          twips::rect(240, 360, 720, 720));
    QLabel* label4 = label(QStringLiteral("Label4"), QStringLiteral("Calorvue"), frame1,
                           twips::rect(1200, 240, 2655, 615));
    QFont gras = policeSansSerif(12);
    gras.setBold(true);
    label4->setFont(gras);
    QLabel* label3 = label(QStringLiteral("Label3"), versionAffichee(), frame1,
                           twips::rect(1560, 920, 615, 255));
    label3->setFont(policeSansSerif(9.75));
    QLabel* label5 = label(QStringLiteral("Label5"), QStringLiteral("© Calorvue " CALORVUE_ANNEE),
                           frame1, twips::rect(2280, 975, 1335, 135));
    label5->setFont(policeSerif(6));
    colorer(label5, label5->palette().color(QPalette::Dark));

    m_command1 = new QPushButton(QStringLiteral("OK"), w);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(twips::rect(1800, 3480, 975, 375));
    // As the default button with the focus, OK answers Return as soon as the box opens.
    m_command1->setDefault(true);
    m_command1->setFocus();
    connect(m_command1, &QPushButton::clicked, this, &About::Command1_Click);

    const QCursor main(Qt::PointingHandCursor);
    m_mail = zoneLien(QStringLiteral("Mail"), w, twips::rect(1080, 1800, 3015, 615));
    m_label1 =
        label(QStringLiteral("Label1"), texteMail(), m_mail, twips::rect(720, 240, 2175, 255));
    m_image1 =
        image(QStringLiteral("Image1"), iconeLettre(), m_mail, twips::rect(120, 120, 480, 480));

    m_siteVell = zoneLien(QStringLiteral("SiteVell"), w, twips::rect(360, 2520, 3855, 615));
    m_label2 =
        label(QStringLiteral("Label2"), texteSite(), m_siteVell, twips::rect(1440, 120, 2295, 255));
    m_image2 =
        image(QStringLiteral("Image2"), banniere(), m_siteVell, twips::rect(240, 0, 1095, 495));
    // The banner is stretched to fill its rectangle, whatever the pixmap's size.
    m_image2->setScaledContents(true);

    // Every control sees the pointer's moves and keeps them, and its clicks,
    // from its container: each one answers only for itself.
    w->setMouseTracking(true);
    // This runs after every control has been made, so it reaches all of them, including those
    // inside Frame1. With no propagation, a mouse event a control ignores never reaches its
    // container, so the window sees moves only over its own background.
    for (QWidget* controle : w->findChildren<QWidget*>()) {
        controle->setMouseTracking(true);
        controle->setAttribute(Qt::WA_NoMousePropagation);
    }
    // Only an area with an address gets the hand cursor and the event filter; without one, its
    // clicks and moves are never matched and it stays plain text.
    QList<QWidget*> liens;
    if (!adresseMail().isEmpty()) {
        colorer(m_label1, VertLien);
        liens << m_mail << m_label1 << m_image1;
    }
    if (!adresseSite().isEmpty()) {
        colorer(m_label2, VertLien);
        liens << m_siteVell << m_label2 << m_image2;
    }
    for (QWidget* lien : liens) {
        lien->setCursor(main);
        lien->installEventFilter(this);
    }
    // The window itself is watched so that a move over the background clears both underlines.
    w->installEventFilter(this);
    return w;
}

void About::onUnload()
{
    // The controls are destroyed with the window; clearing every pointer keeps eventFilter and the
    // accessors from reaching a freed widget.
    m_fenetre = nullptr;
    m_command1 = nullptr;
    m_mail = nullptr;
    m_label1 = nullptr;
    m_image1 = nullptr;
    m_siteVell = nullptr;
    m_label2 = nullptr;
    m_image2 = nullptr;
}

bool About::eventFilter(QObject* watched, QEvent* event)
{
    // Events that come while the window is not loaded go straight to the base class.
    if (watched && isLoaded()) {
        if (event->type() == QEvent::MouseMove) {
            // Only the window and the two frames are matched for moves, not the captions and icons
            // inside them: the underline is set as the pointer crosses a frame's own margin and
            // stays until the background sees a move.
            if (watched == m_fenetre)
                Form_MouseMove();
            else if (watched == m_mail)
                Mail_MouseMove();
            else if (watched == m_siteVell)
                SiteVell_MouseMove();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* souris = static_cast<QMouseEvent*>(event);
            auto* controle = qobject_cast<QWidget*>(watched);
            // A release counts as a click only for the left button and only inside the watched
            // control's own rectangle, in its local coordinates, so pressing and dragging off the
            // control opens nothing.
            const bool clic = souris->button() == Qt::LeftButton && controle &&
                              controle->rect().contains(souris->position().toPoint());
            if (clic && (watched == m_mail || watched == m_label1 || watched == m_image1)) {
                Mail_Click();
                // Returning true consumes the release, so the control does not handle it again.
                return true;
            }
            if (clic && (watched == m_siteVell || watched == m_label2 || watched == m_image2)) {
                SiteVell_Click();
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

QPushButton* About::Command1()
{
    // Each accessor loads the window first, so the control exists before it is returned; the same
    // pattern holds for all seven.
    load();
    return m_command1;
}

QFrame* About::Mail()
{
    load();
    return m_mail;
}

QLabel* About::Label1()
{
    load();
    return m_label1;
}

QLabel* About::Image1()
{
    load();
    return m_image1;
}

QFrame* About::SiteVell()
{
    load();
    return m_siteVell;
}

QLabel* About::Label2()
{
    load();
    return m_label2;
}

QLabel* About::Image2()
{
    load();
    return m_image2;
}

void About::Command1_Click()
{
    // Unloading destroys the window, and onUnload then clears the stored pointers.
    unload();
}

void About::Form_MouseMove()
{
    // Through the accessors, which load the window if it is not loaded yet.
    souligner(Label1(), false);
    souligner(Label2(), false);
}

void About::Mail_MouseMove()
{
    // The underline appears only when an address exists; without one, a move here takes it away.
    souligner(Label1(), !adresseMail().isEmpty());
}

void About::SiteVell_MouseMove()
{
    souligner(Label2(), !adresseSite().isEmpty());
}

void About::Mail_Click()
{
    OuvreMail();
}

void About::SiteVell_Click()
{
    OuvreSite();
}

void About::OuvreMail()
{
    // The message is opened through the platform layer as "mailto:" + address +
    // "?Subject=Calorvue"; without an address, nothing is opened.
    if (!adresseMail().isEmpty())
        m_programme.platform.openUrl(QUrl(QStringLiteral("mailto:") + adresseMail() +
                                          QStringLiteral("?Subject=") +
                                          QStringLiteral("Calorvue")));
}

void About::OuvreSite()
{
    if (!adresseSite().isEmpty())
        m_programme.platform.openUrl(QUrl(adresseSite()));
}

QString About::licence()
{
    return QStringLiteral(
               "Calorvue %1\n© %2 %3\n\n"
               "Calorvue est un logiciel libre : vous pouvez le redistribuer et le modifier "
               "selon les termes de la Licence publique générale GNU (GNU GPL) publiée par la "
               "Free Software Foundation, version 3 ou (à votre choix) toute version "
               "ultérieure.\n\n"
               "Calorvue est distribué dans l'espoir qu'il sera utile, mais SANS AUCUNE "
               "GARANTIE, sans même la garantie implicite de QUALITÉ MARCHANDE ou d'ADÉQUATION "
               "À UN USAGE PARTICULIER. Voyez la GNU GPL pour plus de détails.\n\n"
               "Le texte de la licence accompagne Calorvue (dossier « licences » sous Windows, "
               "/usr/share/common-licenses/GPL-3 sous Debian) ; il est aussi sur "
               "https://www.gnu.org/licenses/gpl-3.0.html.\n\n"
               "Calorvue utilise Qt, sous licence GNU LGPL version 3 : voyez « À propos de Qt » "
               "dans le menu « ? » des options.")
        .arg(QStringLiteral(CALORVUE_VERSION), QStringLiteral(CALORVUE_ANNEE),
             QStringLiteral(CALORVUE_TITULAIRE));
}

void About::souligner(QLabel* label, bool souligne)
{
    // Nothing is done when the font already has the wanted state, so the stream of mouse moves
    // does not reset the font each time.
    if (label->font().underline() == souligne)
        return;
    QFont f = label->font();
    f.setUnderline(souligne);
    label->setFont(f);
}
