// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The layout of every window, checked as a user sees it rather than against the
// positions in the code: each control lies inside its container, sibling
// controls do not overlap unless the list below says so, and every caption fits
// its control in the fonts actually used.
#include "banc.h"

#include "about/about.h"
#include "app/controles.h"
#include "app/dialogarret.h"
#include "chart/surfacewidget.h"
#include "config/formoption.h"
#include "heavyweather/dialogweb.h"
#include "heavyweather/formfermerexe.h"
#include "heavyweather/selectdir.h"
#include "platform/windowscale.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// The overlaps the windows are drawn with, by object names of the two siblings.
// The value display and the lamp spill over the "Calibre" frame and the "10sec"
// caption, and are kept above them. The frames of the main window's left column
// and its chart and time strip share one pixel row. In the options dialog, the
// option buttons' areas run under the check boxes and buttons beside them,
// their captions staying clear of each other.
const QList<QPair<QString, QString>> ChevauchementsVoulus{
    {QStringLiteral("TReel"), QStringLiteral("Frame1")},
    {QStringLiteral("Led1"), QStringLiteral("lecture")},
    {QStringLiteral("Frame3"), QStringLiteral("Frame1")},
    {QStringLiteral("Frame1"), QStringLiteral("Frame2")},
    {QStringLiteral("Ecran1"), QStringLiteral("EcranTemps")},
    {QStringLiteral("Option3"), QStringLiteral("Check5")},
    {QStringLiteral("Option3"), QStringLiteral("Check4")},
    {QStringLiteral("Check5"), QStringLiteral("Check4")},
    {QStringLiteral("Check4"), QStringLiteral("Option6")},
    {QStringLiteral("Option5"), QStringLiteral("Option16")},
    {QStringLiteral("Option5"), QStringLiteral("Option15")},
    {QStringLiteral("Option16"), QStringLiteral("Option15")},
};

// Controls that run past their container's edge, which cuts them: the time
// strip, longer than the window, and the options dialog's rules under the menu.
const QStringList DebordementsVoulus{QStringLiteral("EcranTemps"), QStringLiteral("Line1"),
                                     QStringLiteral("Line2")};

// Captions without a name of their own that hide on purpose: the frame around
// the On/Off button is narrower than its caption, which is not meant to be seen.
const QStringList LegendesCachees{QStringLiteral("Frame3")};

// Buttons whose caption is drawn on several lines.
const QStringList LegendesSurPlusieursLignes{QStringLiteral("Autre Capteur")};

bool chevauchementVoulu(const QWidget* a, const QWidget* b)
{
    for (const auto& [x, y] : ChevauchementsVoulus)
        if ((a->objectName() == x && b->objectName() == y) ||
            (a->objectName() == y && b->objectName() == x))
            return true;
    return false;
}

QString texte(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The controls a window is made of, looked for inside plain widgets, frames and
// group boxes, not inside composite controls (a list's viewport, a scroll
// bar's parts).
QList<QWidget*> controles(QWidget* conteneur)
{
    QList<QWidget*> trouves;
    for (QWidget* enfant : conteneur->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (enfant->objectName().startsWith(QLatin1String("qt_")) || enfant->isWindow() ||
            enfant->isHidden())
            continue;
        trouves << enfant;
    }
    return trouves;
}

QString nomDe(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty())
        return QStringLiteral("%1 \"%2\"")
            .arg(QLatin1String(w->metaObject()->className()), label->text());
    if (auto* bouton = qobject_cast<const QAbstractButton*>(w))
        return QStringLiteral("%1 \"%2\"")
            .arg(QLatin1String(w->metaObject()->className()), bouton->text());
    return QLatin1String(w->metaObject()->className());
}

bool estConteneur(const QWidget* w)
{
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject ||
           m == &QGroupBox::staticMetaObject;
}

QString sansMnemonique(QString texte)
{
    texte.replace(QLatin1String("&&"), QLatin1String("\x01"));
    texte.remove(QLatin1Char('&'));
    texte.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return texte;
}

// The room `texte` needs, laid out in `place`: a caption is cut when its ink is.
// The last line ends where the ink of the lowest glyph does; a single line ends
// where the ink of its last glyph does.
QSize placeNecessaire(const QFontMetrics& fm, const QRect& place, int drapeaux,
                      const QString& texte)
{
    const QRect lignes = fm.boundingRect(place, drapeaux, texte);
    const QRect encre = fm.tightBoundingRect(texte);
    const bool uneLigne = lignes.height() <= fm.height() + fm.leading();
    return {uneLigne ? std::max(0, encre.right() + 1) : lignes.width(),
            lignes.height() - fm.descent() + std::max(0, encre.bottom() + 1)};
}

// Why a control's caption does not fit it, or an empty text.
QString legendeTronquee(QWidget* w)
{
    const QFontMetrics fm = w->fontMetrics();
    const auto manque = [](const QString& legende, const QSize& besoin, const QRect& place) {
        return QStringLiteral("\"%1\" needs %2x%3 px, has %4x%5")
            .arg(legende)
            .arg(besoin.width())
            .arg(besoin.height())
            .arg(place.width())
            .arg(place.height());
    };
    const auto verifierDans = [&](const QString& legende, const QRect& place, int drapeaux) {
        const QSize besoin = placeNecessaire(fm, place, drapeaux, sansMnemonique(legende));
        if (besoin.width() > place.width() || besoin.height() > place.height())
            return manque(legende, besoin, place);
        return QString();
    };
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
            return {};
        return verifierDans(label->text(), label->contentsRect(),
                            int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0));
    }
    if (auto* groupe = qobject_cast<QGroupBox*>(w)) {
        if (groupe->title().isEmpty() || LegendesCachees.contains(groupe->objectName()))
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(groupe);
        option.text = groupe->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = groupe->alignment();
        const QRect titre = groupe->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                            QStyle::SC_GroupBoxLabel, groupe);
        return verifierDans(groupe->title(), titre.intersected(groupe->rect()), Qt::AlignLeft);
    }
    if (auto* bouton = qobject_cast<QAbstractButton*>(w)) {
        if (bouton->text().isEmpty())
            return {};
        if (LegendesSurPlusieursLignes.contains(bouton->text()))
            return verifierDans(bouton->text(), bouton->rect().adjusted(1, 1, -1, -1),
                                Qt::AlignCenter | Qt::TextWordWrap);
        QStyle::SubElement contenu = QStyle::SE_PushButtonContents;
        QStyleOptionButton option;
        option.initFrom(bouton);
        option.text = bouton->text();
        if (qobject_cast<QRadioButton*>(w))
            contenu = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<QCheckBox*>(w))
            contenu = QStyle::SE_CheckBoxContents;
        // A push button's caption stays inside its contents; the caption of a
        // radio button or check box runs on to the control's right edge.
        QRect place = bouton->style()->subElementRect(contenu, &option, bouton);
        if (contenu != QStyle::SE_PushButtonContents)
            place.setRight(bouton->rect().right());
        return verifierDans(bouton->text(), place,
                            contenu == QStyle::SE_PushButtonContents
                                ? Qt::AlignCenter
                                : Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

// Every fault of a container's controls, and of the controls inside them.
void verifier(QWidget* conteneur, QStringList& fautes)
{
    const QList<QWidget*> enfants = controles(conteneur);
    const QString chemin = nomDe(conteneur);
    for (qsizetype i = 0; i < enfants.size(); ++i) {
        QWidget* a = enfants[i];
        const QString nom = chemin + u'/' + nomDe(a);
        if (!conteneur->rect().contains(a->geometry()) &&
            !DebordementsVoulus.contains(a->objectName()))
            fautes << QStringLiteral("%1 %2 leaves its container %3")
                          .arg(nom, texte(a->geometry()), texte(conteneur->rect()));
        if (const QString faute = legendeTronquee(a); !faute.isEmpty())
            fautes << nom + QStringLiteral(": caption cut, ") + faute;
        for (qsizetype j = i + 1; j < enfants.size(); ++j) {
            QWidget* b = enfants[j];
            if (a->geometry().intersects(b->geometry()) && !chevauchementVoulu(a, b))
                fautes << QStringLiteral("%1 overlaps %2").arg(nom, nomDe(b));
        }
        if (estConteneur(a))
            verifier(a, fautes);
    }
}

using Fenetre = std::function<QWidget*(Banc&)>;

// The main window, its controls named as the program calls them.
QWidget* fenetrePrincipale(Banc& banc)
{
    Enregistreur& f = banc.pret("21.3");
    const auto nommer = [](QWidget* controle, const char* nom) {
        if (controle->objectName().isEmpty())
            controle->setObjectName(QString::fromLatin1(nom));
    };
    nommer(f.Frame1(), "Frame1");
    nommer(f.Frame2(), "Frame2");
    nommer(f.Frame3(), "Frame3");
    nommer(f.On_Off(), "On_Off");
    nommer(f.TReel(), "TReel");
    nommer(f.resolution5degre(), "resolution5degre");
    nommer(f.resolution10degre(), "resolution10degre");
    nommer(f.boutonTemps(), "boutonTemps");
    nommer(f.Led1(), "Led1");
    nommer(f.lecture(), "lecture");
    nommer(f.VScroll1(), "VScroll1");
    nommer(f.BoutonOption(), "BoutonOption");
    nommer(f.ReticuleWidget()->parentWidget(), "Ecran1");
    for (QWidget* controle : controles(f.window()))
        if (controle->objectName().isEmpty() && controle->geometry().top() > f.Frame2()->y())
            controle->setObjectName(QStringLiteral("EcranTemps"));
    return f.window();
}

} // namespace

Q_DECLARE_METATYPE(Fenetre)

class TestDisposition : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void fenetres_data();
    void fenetres();
    void chevauchementsVoulusAuDessus();
};

void TestDisposition::cleanup()
{
    platform::WindowScale::instance().setFactor(1);
}

void TestDisposition::fenetres_data()
{
    QTest::addColumn<Fenetre>("fenetre");
    QTest::addColumn<int>("pourcent");
    const QList<QPair<const char*, Fenetre>> liste{
        {"Enregistreur", &fenetrePrincipale},
        {"InitHeavyW", [](Banc& b) { return b.programme->initHeavyW().window(); }},
        {"FormFermerExe", [](Banc& b) { return b.programme->formFermerExe().window(); }},
        {"SelectDir", [](Banc& b) { return b.programme->selectDir().window(); }},
        {"DialogWeb", [](Banc& b) { return b.programme->dialogWeb().window(); }},
        {"formOption", [](Banc& b) { return b.programme->formOption().window(); }},
        {"About", [](Banc& b) { return b.programme->about().window(); }},
        {"DialogArret", [](Banc& b) { return b.programme->dialogArret().window(); }},
    };
    for (int pourcent : {100, 150, 200, 300})
        for (const auto& [nom, fenetre] : liste)
            QTest::addRow("%s, %d %%", nom, pourcent) << fenetre << pourcent;
}

// At every size of the windows: the fonts are those of that pixel density.
void TestDisposition::fenetres()
{
    QFETCH(Fenetre, fenetre);
    QFETCH(int, pourcent);
    Banc banc;
    platform::WindowScale::instance().setFactor(pourcent / 100.0);
    QWidget* w = fenetre(banc);
    // Starting the main window applies the size kept, none here.
    platform::WindowScale::instance().setFactor(pourcent / 100.0);
    QCOMPARE(w->devicePixelRatio(), pourcent / 100.0);
    QVERIFY(w);
    QVERIFY(!controles(w).isEmpty());
    QStringList fautes;
    verifier(w, fautes);
    QVERIFY2(fautes.isEmpty(), qPrintable(u'\n' + fautes.join(u'\n')));
}

// Where two controls overlap on purpose, the one meant to be seen is on top.
void TestDisposition::chevauchementsVoulusAuDessus()
{
    Banc banc;
    QWidget* w = fenetrePrincipale(banc);
    for (const auto& [dessus, dessous] : {ChevauchementsVoulus.at(0), ChevauchementsVoulus.at(1)}) {
        auto* haut = w->findChild<QWidget*>(dessus);
        auto* bas = w->findChild<QWidget*>(dessous);
        QVERIFY2(haut && bas, qPrintable(dessus));
        QCOMPARE(haut->parentWidget(), bas->parentWidget());
        QVERIFY(haut->geometry().intersects(bas->geometry()));
        const QObjectList freres = haut->parentWidget()->children();
        QVERIFY2(freres.indexOf(haut) > freres.indexOf(bas), qPrintable(dessus));
    }
}

QTEST_MAIN(TestDisposition)
#include "tst_disposition.moc"
