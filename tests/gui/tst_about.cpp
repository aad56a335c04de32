// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The About box: its layout, its two links, and the program's pictures.
#include "banc.h"

#include "about/about.h"
#include "app/dialogarret.h"
#include "app/twips.h"
#include "config/formoption.h"
#include "heavyweather/formfermerexe.h"
#include "resources/icones.h"
#include "tests/support/densite.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWindow>

#include <functional>

namespace {

// The text colour a link label takes when its address is set, checked in liensEnVertSurAdresses.
const QColor VertLien(0, 128, 0);

// The addresses of the build settings (this suite runs with the build's own,
// empty by default, and with test addresses); an empty one offers no link.
const QString AdresseMail = QStringLiteral(CALORVUE_AUTEUR_EMAIL);
const QString AdresseSite = QStringLiteral(CALORVUE_AUTEUR_SITE);

// True for a link area, its label or its picture only when the matching address is non-empty; for
// example, "Image2" with an empty site address gives false, so no hand cursor and no underline are
// expected there.
bool estLien(const QString& nom)
{
    static const QStringList mail{"Mail", "Label1", "Image1"};
    static const QStringList site{"SiteVell", "Label2", "Image2"};
    return (mail.contains(nom) && !AdresseMail.isEmpty()) ||
           (site.contains(nom) && !AdresseSite.isEmpty());
}

// The help page expected under the fake platform's program folder, as a local-file URL.
QUrl pageAide(const Banc& banc)
{
    return QUrl::fromLocalFile(QDir(banc.systeme.programFolder())
                                   .filePath(QStringLiteral("FichierAide/AideWS2300_01.htm")));
}

// The box shown on screen, ready for real pointer events, with the pointer
// resting on its background (a move to where the pointer already is goes unseen).
QWidget* afficher(About& about)
{
    about.show();
    QWidget* w = about.window();
    // nullptr when the window never gets exposed; every caller QVERIFYs the result.
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    // The bottom-right pixel is inside the window and expected outside any control.
    QTest::mouseMove(w->windowHandle(), QPoint(w->width() - 1, w->height() - 1));
    return w;
}

// A point of the window, in its own coordinates, over the named spot: a control's
// centre, a free spot of a link area, or the window background.
QPoint endroit(QWidget* fenetre, const QString& nom)
{
    // "fond" is a fixed point that no control is expected to cover; soulignement checks this by
    // finding no child there.
    if (nom == QLatin1String("fond"))
        return twips::rect(60, 3000, 15, 15).topLeft();
    auto* controle = fenetre->findChild<QWidget*>(nom);
    // (-1, -1) lies outside every window, so the caller's contains check fails and names the step.
    if (!controle)
        return {-1, -1};
    QPoint local = controle->rect().center();
    if (nom == QLatin1String("Mail") || nom == QLatin1String("SiteVell") ||
        nom == QLatin1String("Frame1"))
        local = QPoint(3, controle->height() - 4);
    return controle->mapTo(fenetre, local);
}

// Counts distinct ARGB values over every pixel; alpha is part of each value.
int couleursDistinctes(const QImage& image)
{
    QSet<QRgb> couleurs;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            couleurs.insert(image.pixel(x, y));
    return couleurs.size();
}

// Counts only fully opaque pixels; partly transparent edges are not included.
int pixelsOpaques(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) == 255;
    return n;
}

} // namespace

// Each slot builds its own Banc, so no window, file or fake state carries over from one row to the
// next.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void fenetre();
    void controles_data();
    void controles();
    void liensEnVertSurAdresses();
    void mainSurLesLiensSeulement();
    void soulignement_data();
    void soulignement();
    void clic_data();
    void clic();
    void pageAideLivree();
    void afficherDeuxFoisUneSeuleFenetre();
    void okDecharge();
    void images_data();
    void images();
    void iconeAuxDensites();
    void iconesDesFenetres_data();
    void iconesDesFenetres();
};

// The box is unloaded until window() is first asked for; its size is fixed, since the minimum and
// maximum sizes match.
void TestAbout::fenetre()
{
    Banc banc;
    About& about = banc.programme->about();
    QVERIFY(!about.isLoaded());
    QWidget* w = about.window();
    QVERIFY(!about.isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("About Vell"));
    QCOMPARE(w->size(), twips::taille(4680, 3960));
    QCOMPARE(w->minimumSize(), w->maximumSize());
}

void TestAbout::controles_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("conteneur");
    QTest::addColumn<QRect>("position");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("gras");

    // A row left without text keeps texte as a null QString, so controles skips the text check;
    // points left at 0 skips the font check.
    auto ligne = [](const char* nom, const char* conteneur, QRect position,
                    const QString& texte = {}, double points = 0, bool gras = false) {
        QTest::newRow(nom) << QString::fromLatin1(nom) << QString::fromLatin1(conteneur) << position
                           << texte << points << gras;
    };
    ligne("Frame1", "About", twips::rect(240, 120, 4215, 1335));
    ligne("Image3", "Frame1", twips::rect(240, 360, 720, 720));
    ligne("Label4", "Frame1", twips::rect(1200, 240, 2655, 615), QStringLiteral("Calorvue"), 12,
          true);
    ligne("Label3", "Frame1", twips::rect(1560, 920, 615, 255), QStringLiteral("V 1.00"), 9.75);
    ligne("Label5", "Frame1", twips::rect(2280, 975, 1335, 135), QStringLiteral("© Calorvue 2026"),
          6);
    ligne("Command1", "About", twips::rect(1800, 3480, 975, 375), QStringLiteral("OK"));
    ligne("Mail", "About", twips::rect(1080, 1800, 3015, 615));
    ligne("Label1", "Mail", twips::rect(720, 240, 2175, 255));
    ligne("Image1", "Mail", twips::rect(120, 120, 480, 480));
    ligne("SiteVell", "About", twips::rect(360, 2520, 3855, 615));
    ligne("Label2", "SiteVell", twips::rect(1440, 120, 2295, 255));
    ligne("Image2", "SiteVell", twips::rect(240, 0, 1095, 495));
}

void TestAbout::controles()
{
    QFETCH(QString, nom);
    QFETCH(QString, conteneur);
    QFETCH(QRect, position);
    QFETCH(QString, texte);
    QFETCH(double, points);
    QFETCH(bool, gras);

    Banc banc;
    QWidget* w = banc.programme->about().window();
    auto* controle = w->findChild<QWidget*>(nom);
    QVERIFY(controle);
    QCOMPARE(controle->parentWidget()->objectName(), conteneur);
    QCOMPARE(controle->geometry(), position);
    // A control that is not a QLabel is read as a QPushButton.
    if (!texte.isNull()) {
        if (auto* label = qobject_cast<QLabel*>(controle))
            QCOMPARE(label->text(), texte);
        else
            QCOMPARE(qobject_cast<QPushButton*>(controle)->text(), texte);
    }
    if (points > 0) {
        QCOMPARE(controle->font().pointSizeF(), points);
        QCOMPARE(controle->font().bold(), gras);
    }
    // The two link areas are drawn without a border.
    if (auto* cadre = qobject_cast<QFrame*>(controle);
        cadre && (nom == QLatin1String("Mail") || nom == QLatin1String("SiteVell")))
        QCOMPARE(cadre->frameShape(), QFrame::NoFrame);
}

// For each link: the address, or a fallback text when it is empty; green only with an address; no
// underline at rest; text fitting the label's width; and an address free of "example.".
void TestAbout::liensEnVertSurAdresses()
{
    Banc banc;
    About& about = banc.programme->about();
    const struct
    {
        QLabel* label;
        QString adresse;
        QString sansAdresse;
    } liens[] = {{about.Label1(), AdresseMail, QStringLiteral("Les auteurs de Calorvue")},
                 {about.Label2(), AdresseSite, QStringLiteral("Logiciel libre, GPL v3+")}};
    for (const auto& lien : liens) {
        QCOMPARE(lien.label->text(), lien.adresse.isEmpty() ? lien.sansAdresse : lien.adresse);
        QCOMPARE(lien.label->palette().color(QPalette::WindowText),
                 lien.adresse.isEmpty() ? QApplication::palette().color(QPalette::WindowText)
                                        : VertLien);
        QVERIFY(!lien.label->font().underline());
        QVERIFY2(QFontMetrics(lien.label->font()).horizontalAdvance(lien.label->text()) <=
                     lien.label->width(),
                 qPrintable(lien.label->text()));
        QVERIFY2(!lien.adresse.contains(QLatin1String("example.")), qPrintable(lien.adresse));
    }
    // The small line of Label5 takes the palette's Dark colour.
    auto* label5 = about.window()->findChild<QLabel*>(QStringLiteral("Label5"));
    QCOMPARE(label5->palette().color(QPalette::WindowText),
             QApplication::palette().color(QPalette::Dark));
}

// Only link parts with a set address carry a cursor of their own; the frame, the OK button and the
// window itself set none.
void TestAbout::mainSurLesLiensSeulement()
{
    Banc banc;
    QWidget* w = banc.programme->about().window();
    for (const char* nom : {"Mail", "Label1", "Image1", "SiteVell", "Label2", "Image2"}) {
        auto* controle = w->findChild<QWidget*>(QString::fromLatin1(nom));
        QCOMPARE(controle->testAttribute(Qt::WA_SetCursor), estLien(QString::fromLatin1(nom)));
        if (estLien(QString::fromLatin1(nom)))
            QCOMPARE(controle->cursor().shape(), Qt::PointingHandCursor);
    }
    for (const char* nom : {"Frame1", "Command1"})
        QVERIFY2(!w->findChild<QWidget*>(QString::fromLatin1(nom))->testAttribute(Qt::WA_SetCursor),
                 nom);
    QVERIFY(!w->testAttribute(Qt::WA_SetCursor));
}

// Each row is a path of real mouse moves and the underline expected on each label at the end; per
// the rows, only entering a link area starts an underline, and moving on to its own parts, OK or
// the identity frame keeps it.
void TestAbout::soulignement_data()
{
    QTest::addColumn<QStringList>("parcours");
    QTest::addColumn<bool>("label1Souligne");
    QTest::addColumn<bool>("label2Souligne");

    QTest::newRow("zone mail") << QStringList{"Mail"} << true << false;
    // Reaching the background ends the underline.
    QTest::newRow("zone mail puis fond") << QStringList{"Mail", "fond"} << false << false;
    QTest::newRow("zone mail puis son label") << QStringList{"Mail", "Label1"} << true << false;
    QTest::newRow("zone mail puis son icone") << QStringList{"Mail", "Image1"} << true << false;
    // The label or icon reached without crossing its area underlines nothing.
    QTest::newRow("label mail seul") << QStringList{"Label1"} << false << false;
    QTest::newRow("icone mail seule") << QStringList{"Image1"} << false << false;
    QTest::newRow("zone mail puis OK") << QStringList{"Mail", "Command1"} << true << false;
    QTest::newRow("zone mail puis identite") << QStringList{"Mail", "Frame1"} << true << false;
    QTest::newRow("zone mail puis identite puis fond")
        << QStringList{"Mail", "Label4", "fond"} << false << false;
    QTest::newRow("zone site") << QStringList{"SiteVell"} << false << true;
    QTest::newRow("zone site puis banniere") << QStringList{"SiteVell", "Image2"} << false << true;
    QTest::newRow("zone site puis fond")
        << QStringList{"SiteVell", "Label2", "fond"} << false << false;
    QTest::newRow("label site seul") << QStringList{"Label2"} << false << false;
    // Both areas crossed leave both labels underlined.
    QTest::newRow("zone mail puis zone site")
        << QStringList{"Mail", "Label1", "SiteVell"} << true << true;
    QTest::newRow("les deux puis fond")
        << QStringList{"Mail", "SiteVell", "Label2", "fond"} << false << false;
}

void TestAbout::soulignement()
{
    QFETCH(QStringList, parcours);
    QFETCH(bool, label1Souligne);
    QFETCH(bool, label2Souligne);

    Banc banc;
    About& about = banc.programme->about();
    QWidget* w = afficher(about);
    QVERIFY(w);
    QWindow* fenetre = w->windowHandle();
    // Each step first checks that the point is inside the window and that childAt finds the named
    // control, so a layout change fails here and not in the underline check.
    for (const QString& etape : parcours) {
        const QPoint p = endroit(w, etape);
        QVERIFY2(w->rect().contains(p), qPrintable(etape));
        QCOMPARE(w->childAt(p) ? w->childAt(p)->objectName() : QStringLiteral("fond"), etape);
        QTest::mouseMove(fenetre, p);
    }
    // With an empty address, no underline is ever expected, whatever the path.
    QCOMPARE(about.Label1()->font().underline(), label1Souligne && !AdresseMail.isEmpty());
    QCOMPARE(about.Label2()->font().underline(), label2Souligne && !AdresseSite.isEmpty());
    // Hovering alone never opens an address.
    QVERIFY(banc.systeme.urlsOpened.isEmpty());
}

void TestAbout::clic_data()
{
    QTest::addColumn<QString>("cible");
    QTest::addColumn<bool>("mail");
    // shellRepond sets whether the fake platform's URL opening succeeds.
    QTest::addColumn<bool>("shellRepond");

    QTest::newRow("zone mail") << "Mail" << true << true;
    QTest::newRow("adresse mail") << "Label1" << true << true;
    QTest::newRow("icone mail") << "Image1" << true << true;
    QTest::newRow("icone mail, sans programme de courrier") << "Image1" << true << false;
    QTest::newRow("zone site") << "SiteVell" << false << true;
    QTest::newRow("adresse site") << "Label2" << false << true;
    QTest::newRow("banniere") << "Image2" << false << true;
    QTest::newRow("banniere, sans navigateur") << "Image2" << false << false;
}

void TestAbout::clic()
{
    QFETCH(QString, cible);
    QFETCH(bool, mail);
    QFETCH(bool, shellRepond);

    Banc banc;
    banc.systeme.openUrlSucceeds = shellRepond;
    About& about = banc.programme->about();
    QWidget* w = afficher(about);
    QVERIFY(w);
    const QPoint p = endroit(w, cible);
    QCOMPARE(w->childAt(p)->objectName(), cible);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, p);

    // With no address, a click opens nothing and the box stays open.
    if ((mail ? AdresseMail : AdresseSite).isEmpty()) {
        QVERIFY(banc.systeme.urlsOpened.isEmpty());
        QVERIFY(about.isVisible());
        return;
    }
    QCOMPARE(banc.systeme.urlsOpened.size(), 1);
    const QUrl url = banc.systeme.urlsOpened.first();
    if (mail) {
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), about.Label1()->text());
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("Subject")),
                 QStringLiteral("Calorvue"));
        // The whole string is compared too, pinning the form "mailto:" + address +
        // "?Subject=Calorvue".
        QCOMPARE(url.toString(),
                 QStringLiteral("mailto:") + about.Label1()->text() + "?Subject=Calorvue");
    } else {
        QCOMPARE(url, QUrl(about.Label2()->text()));
    }
    // Even when opening the URL fails, the box stays open and no message box is shown.
    QVERIFY(about.isVisible());
    QVERIFY(banc.messages.shown.isEmpty());
}

// The help page the program opens is the one the build puts beside it.
void TestAbout::pageAideLivree()
{
    // The page the build ships must be readable HTML; the program's help path must then be that
    // page beside it.
    QFile page(QStringLiteral(CALORVUE_AIDE_SOURCE));
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().contains("<html"));
    Banc banc;
    QCOMPARE(QUrl::fromLocalFile(banc.programme->cheminAide()), pageAide(banc));
}

// Three requests for the box, two from the main window and one from the options menu, give one
// window, loaded once; the underline set by Mail_MouseMove survives the repeated showing.
void TestAbout::afficherDeuxFoisUneSeuleFenetre()
{
    Banc banc;
    Enregistreur& principale = banc.pret("12.3");
    About& about = banc.programme->about();
    QSignalSpy chargements(&about, &Form::loaded);

    principale.Reticule_Click();
    QPointer<QWidget> premiere = about.window();
    about.Mail_MouseMove();
    banc.programme->formOption().menabout_Click();
    principale.Reticule_Click();

    QVERIFY(about.isVisible());
    QCOMPARE(about.window(), premiere.data());
    QCOMPARE(chargements.count(), 1);
    QCOMPARE(about.Label1()->font().underline(), !AdresseMail.isEmpty());
    int boites = 0;
    // Counting top-level widgets named "About" catches a second box that window() would not show.
    for (QWidget* haut : QApplication::topLevelWidgets())
        boites += haut->objectName() == QLatin1String("About");
    QCOMPARE(boites, 1);
}

void TestAbout::okDecharge()
{
    Banc banc;
    About& about = banc.programme->about();
    QSignalSpy dechargements(&about, &Form::unloaded);
    QWidget* w = afficher(about);
    QVERIFY(w);
    about.Mail_MouseMove();
    QPointer<QWidget> ancienne = w;

    // OK unloads the box and emits unloaded once; the old window goes only when deferred deletes
    // run, which detruitsDiffere forces.
    QTest::mouseClick(about.Command1(), Qt::LeftButton);
    QVERIFY(!about.isLoaded());
    QCOMPARE(dechargements.count(), 1);
    Banc::detruitsDiffere();
    QVERIFY(ancienne.isNull());
    QVERIFY(banc.systeme.urlsOpened.isEmpty());

    // Showing again builds a fresh box, so the hover underline from before the unload is gone.
    about.show();
    QVERIFY(about.isVisible());
    QVERIFY(!about.Label1()->font().underline());
}

void TestAbout::images_data()
{
    QTest::addColumn<QPixmap>("image");
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<int>("ratio");

    // Each row holds a picture, its logical size and the device pixel ratio it was made for.
    QTest::newRow("programme") << iconeProgramme().pixmap(48, 48) << QSize(48, 48) << 1;
    QTest::newRow("programme, petite") << iconeProgramme().pixmap(16, 16) << QSize(16, 16) << 1;
    QTest::newRow("lettre") << iconeLettre() << QSize(32, 32) << 1;
    QTest::newRow("banniere") << banniere() << QSize(112, 28) << 1;
    QTest::newRow("programme, 200 %")
        << iconeProgramme().pixmap(QSize(48, 48), 2.0) << QSize(48, 48) << 2;
    QTest::newRow("programme, petite, 200 %")
        << iconeProgramme().pixmap(QSize(16, 16), 2.0) << QSize(16, 16) << 2;
    QTest::newRow("lettre, 200 %") << iconeLettre(2) << QSize(32, 32) << 2;
    QTest::newRow("banniere, 200 %") << banniere(2) << QSize(112, 28) << 2;
}

// At ratio 2 a picture holds twice the pixels each way and is drawn at that
// resolution (an enlarged one is made of 2 x 2 blocks).
void TestAbout::images()
{
    QFETCH(QPixmap, image);
    QFETCH(QSize, taille);
    QFETCH(int, ratio);

    // Pixel size is the logical size times the ratio; for example, the banner at ratio 2 is 224 x
    // 56 pixels.
    QCOMPARE(image.size(), taille * ratio);
    QCOMPARE(image.devicePixelRatio(), qreal(ratio));
    QCOMPARE(image.deviceIndependentSize(), QSizeF(taille));
    const QImage pixels = image.toImage();
    // At least 4 colours and at least half the pixels opaque; for example, the 16 px icon at ratio
    // 2 needs 16 * 16 * 2 * 2 / 2 = 512 opaque pixels out of 1024.
    QVERIFY(couleursDistinctes(pixels) >= 4);
    QVERIFY(pixelsOpaques(pixels) >= taille.width() * taille.height() * ratio * ratio / 2);
    if (ratio > 1)
        QVERIFY(!faitDeBlocs(pixels, ratio, pixels.rect()));
}

// The program's icon is drawn for 150 % and 200 % screens, not enlarged.
void TestAbout::iconeAuxDensites()
{
    const QList<QSize> tailles = iconeProgramme().availableSizes();
    for (const int cote : {16, 24, 32, 48}) {
        QVERIFY(tailles.contains(QSize(cote, cote)));
        QVERIFY(tailles.contains(QSize(cote, cote) * 2));
    }
    // 72 is 48 at 150 %.
    QVERIFY(tailles.contains(QSize(72, 72)));
    // Asking for 48 px at ratio 2 must give exactly the 96 px picture, ratio 2 set on it, rather
    // than the 48 px one scaled up.
    QCOMPARE(iconeProgramme()
                 .pixmap(QSize(48, 48), 2.0)
                 .toImage()
                 .convertToFormat(QImage::Format_ARGB32),
             [] {
                 QImage attendu = iconeProgramme().pixmap(96, 96).toImage().convertToFormat(
                     QImage::Format_ARGB32);
                 attendu.setDevicePixelRatio(2);
                 return attendu;
             }());
}

void TestAbout::iconesDesFenetres_data()
{
    // Each row gives a function that fetches one window from the Programme.
    QTest::addColumn<std::function<QWidget*(Programme&)>>("fenetre");

    QTest::newRow("About") << std::function([](Programme& p) { return p.about().window(); });
    QTest::newRow("Enregistreur") << std::function(
        [](Programme& p) { return p.enregistreur().window(); });
    QTest::newRow("FormFermerExe")
        << std::function([](Programme& p) { return p.formFermerExe().window(); });
    QTest::newRow("DialogArret") << std::function(
        [](Programme& p) { return p.dialogArret().window(); });
}

void TestAbout::iconesDesFenetres()
{
    QFETCH(std::function<QWidget*(Programme&)>, fenetre);

    Banc banc;
    banc.ecrireConfig("outdoor_temperature");
    banc.ecrireValeur("12.3");
    QWidget* w = fenetre(*banc.programme);
    // WA_SetWindowIcon shows that the window's icon was set on it, not inherited; it is compared
    // with the program's icon at 48 px.
    QVERIFY(w->testAttribute(Qt::WA_SetWindowIcon));
    QCOMPARE(w->windowIcon().pixmap(48, 48).toImage(), iconeProgramme().pixmap(48, 48).toImage());
    // Only a window holding Image3 has its picture checked against the same icon.
    if (QWidget* image = w->findChild<QWidget*>(QStringLiteral("Image3")))
        QCOMPARE(qobject_cast<QLabel*>(image)->pixmap().toImage(),
                 iconeProgramme().pixmap(48, 48).toImage());
}

// QTEST_MAIN creates a QApplication, which the widgets under test need.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
