// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "heavyweather/listedossiers.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// The absolute form with "." and ".." resolved and doubled separators merged, so paths and roots
// compare as plain text.
QString cheminAbsolu(const QString& chemin)
{
    return QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
}

// Matches whole path segments only: "/home/a" holds "/home/a/x" but not "/home/ab", because a
// trailing "/" is added first. A root that already ends with "/", such as "C:/", is used as it is.
bool contient(const QString& racine, const QString& chemin)
{
    if (chemin == racine)
        return true;
    const QString prefixe = racine.endsWith(QLatin1Char('/')) ? racine : racine + QLatin1Char('/');
    return chemin.startsWith(prefixe);
}

// Shifts each entry right by its depth.
class Retrait : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Pixels of indent per level of depth.
    static constexpr int Pas = 12;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem decale = option;
        // Moves the cell's left edge, so the icon and the name are drawn after the indent.
        // sizeHint adds the same width so that the view can make room for it.
        decale.rect.setLeft(option.rect.left() + decalage(index));
        QStyledItemDelegate::paint(painter, decale, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(decalage(index), 0);
    }

private:
    static int decalage(const QModelIndex& index)
    {
        // An entry without RoleNiveau reads as 0 and is not indented.
        return Pas * index.data(ListeDossiers::RoleNiveau).toInt();
    }
};

} // namespace

ListeLecteurs::ListeLecteurs(QList<platform::Drive> lecteurs, QWidget* parent)
    : QComboBox(parent), m_lecteurs(std::move(lecteurs))
{
    for (const platform::Drive& l : std::as_const(m_lecteurs)) {
        // A drive with a label reads "name [label]". The tooltip gives its root with native
        // separators.
        addItem(l.label.isEmpty() ? l.name : QStringLiteral("%1 [%2]").arg(l.name, l.label));
        setItemData(count() - 1, QDir::toNativeSeparators(l.root), Qt::ToolTipRole);
    }
    // Several Wine prefixes differ by their label only: the open list shows it whole.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) +
                            view()->verticalScrollBar()->sizeHint().width());
    // QComboBox reports only real changes of index. That is why selecting the current drive again
    // emits nothing.
    connect(this, &QComboBox::currentIndexChanged, this, &ListeLecteurs::changed);
}

QString ListeLecteurs::drive() const
{
    const int i = currentIndex();
    // Items are added in the same order as m_lecteurs, so the combo index is also the list index;
    // -1 means an empty list.
    return i < 0 ? QString() : m_lecteurs[i].name;
}

QString ListeLecteurs::racine() const
{
    const int i = currentIndex();
    return i < 0 ? QString() : m_lecteurs[i].root;
}

bool ListeLecteurs::pret() const
{
    const int i = currentIndex();
    return i >= 0 && m_lecteurs[i].ready;
}

bool ListeLecteurs::setDrive(const QString& nom)
{
    QString cherche = nom;
    // "c" becomes "c:". "cd" or "C:" is searched as it is.
    if (cherche.size() == 1 && cherche.at(0).isLetter())
        cherche += QLatin1Char(':');
    for (int i = 0; i < m_lecteurs.size(); ++i) {
        if (m_lecteurs[i].name.compare(cherche, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

int ListeLecteurs::lecteurDe(const QString& chemin) const
{
    const QString absolu = cheminAbsolu(chemin);
    int trouve = -1;
    // The longest matching root wins. A path inside a Wine prefix matches both "/" and the
    // prefix's root, and the prefix is kept; with equal lengths the first drive stays.
    for (int i = 0; i < m_lecteurs.size(); ++i) {
        const QString& racine = m_lecteurs[i].root;
        if (contient(racine, absolu) &&
            (trouve < 0 || racine.size() > m_lecteurs[trouve].root.size()))
            trouve = i;
    }
    return trouve;
}

ListeDossiers::ListeDossiers(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new Retrait(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, &ListeDossiers::ouvrir);
}

bool ListeDossiers::setPath(const QString& chemin)
{
    // An empty text or a path that is not a folder leaves the path and the list untouched.
    if (chemin.isEmpty() || !QFileInfo(chemin).isDir())
        return false;
    const QString absolu = cheminAbsolu(chemin);
    const bool change = absolu != m_chemin;
    m_chemin = absolu;
    // The list is rebuilt even when the path is the same, so giving the same path again rereads
    // the subfolders without emitting changed().
    refresh();
    if (change)
        emit changed();
    return true;
}

void ListeDossiers::refresh()
{
    clear();
    if (m_chemin.isEmpty())
        return;

    QStringList ancetres;
    // Climbs up one parent at a time, adding each one at the front: "/a/b" gives "/", "/a",
    // "/a/b".
    for (QString dossier = m_chemin;;) {
        ancetres.prepend(dossier);
        const QString parent = QFileInfo(dossier).path();
        // Also stops when a folder is its own parent, so a path that QDir does not treat as a root
        // cannot loop forever.
        if (QDir(dossier).isRoot() || parent == dossier)
            break;
        dossier = parent;
    }

    const QIcon ouvert = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon ferme = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto ajouter = [this](const QIcon& icone, const QString& dossier, int niveau) {
        // A root has no file name, so its whole path is shown instead, for example "C:\".
        const QString nom = QDir(dossier).isRoot() ? QDir::toNativeSeparators(dossier)
                                                   : QFileInfo(dossier).fileName();
        auto* element = new QListWidgetItem(icone, nom, this);
        element->setData(RoleChemin, dossier);
        element->setData(RoleNiveau, niveau);
        return element;
    };

    for (int niveau = 0; niveau < ancetres.size(); ++niveau)
        ajouter(ouvert, ancetres[niveau], niveau);
    // The selection starts on the path itself, which is the last ancestor, before the subfolders
    // are added below it.
    setCurrentRow(count() - 1);

    const QDir dossier(m_chemin);
    // Hidden folders are left out because the Hidden filter is not given. Names are sorted without
    // regard to case, in the locale's order.
    const QStringList sousDossiers = dossier.entryList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& nom : sousDossiers)
        ajouter(ferme, dossier.filePath(nom), int(ancetres.size()));
}

void ListeDossiers::keyPressEvent(QKeyEvent* event)
{
    // Without a current entry, Enter goes to the normal list handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        ouvrir(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ListeDossiers::ouvrir(QListWidgetItem* element)
{
    // A null entry is ignored. An entry whose folder has since vanished is refused by setPath, and
    // the path stays.
    if (element)
        setPath(element->data(RoleChemin).toString());
}
