/*
 * Loads a church's youths and then its groups, lets the user tick youths in a searchable list, and
 * sends the ticked ids with the chosen group's name in one request. Each load takes a new number
 * from m_generation, and a reply that carries an older number is dropped. The list works through
 * positions: m_shown indexes m_unassigned, and m_lowerNames runs parallel to it, so a change to
 * the loaded youths must renew all three. State goes into the fields first, and refresh() then
 * carries it to the widgets.
 */
#include "youth/AffecterJeunesAuxGroupesPage.h"

#include "youth/GroupPageParts.h"
#include "youth/YouthApi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/AppBar.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/RecyclingList.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace youth {

namespace theme = core::theme;

namespace {

// At this height AffecterRowShape leaves a card of 54, after 3 off the top and the bottom, and a
// name band of 44. A lower row squeezes the avatar of 36 and the text.
constexpr int kAffecterRowHeight = 60;

// The words of a failed read of one of the page's two lists: a refusal's (`refused` when it said
// none), a status with its code and body after `statusHead`, anything else as a failed load.
core::FailureTexts affecterLoadTexts(const QString& refused, const QString& statusHead)
{
    return groupFailureTexts(refused, core::statusWordsWithBody(statusHead, QStringLiteral(" - ")),
                             QStringLiteral("Erreur de connexion lors du chargement des données: "));
}

// Where a row's parts lie, for its painting and for what a new name repaints.
struct AffecterRowShape {
    // In a row of 400 by 60 the card spans x 4 to 396 and y 3 to 57, the avatar x 14 to 50, the
    // name x 62 to 334, the box x 362 to 382, and the name band x 54 to 358 and y 8 to 52.
    explicit AffecterRowShape(const QRect& rect)
        : card(QRectF(rect).adjusted(4, 3, -4, -3)), avatar(card.left() + 10, card.center().y() - 18, 36, 36),
          name(avatar.right() + 12, card.top(), card.width() - 120, card.height()),
          box(card.right() - 34, card.center().y() - 10, 20, 20),
          // Inside the card, clear of its border, its focus ring, the avatar and the box: there the
          // card is its plain colour under the name.
          nameBand(QPointF(avatar.right() + 4, card.top() + 5), QPointF(box.left() - 4, card.bottom() - 5))
    {
    }
    // The declaration order matters: members are initialised in it, and the avatar, name and box
    // are computed from the card, the name also from the avatar, and the band from all but the
    // name. Moving one above those it reads would use values not yet set.
    QRectF card;
    QRectF avatar;
    QRectF name;
    QRectF box;
    QRectF nameBand;
};

// One youth's row, a tick box as a whole: an avatar (a check mark when chosen), the full name, the
// box; a chosen row has an accent border. Tab reaches it, Space ticks it, and a screen reader reads it
// as a tick box named after the youth.
class AffecterYouthRow : public QCheckBox {
public:
    explicit AffecterYouthRow(QWidget* parent) : QCheckBox(parent)
    {
        setObjectName(QStringLiteral("youthRow"));
        setCursor(Qt::PointingHandCursor);
    }

    // The row shows another youth. A search binds every row in view again at each keystroke: where
    // only the name changes, only the name is painted again, not the card's border (by far the
    // dearest part of a row to paint).
    void showYouth(const QString& name, bool chosen)
    {
        // A changed tick repaints the whole row through setChecked. It emits toggled but not
        // clicked, so binding a row to another youth does not reach the page's toggle().
        if (chosen != isChecked())
            setChecked(chosen);
        // The same name needs no repaint of its own: if the tick changed, the call above has
        // already asked for one.
        if (name == m_name)
            return;
        m_name = name;
        setAccessibleName(name);
        const AffecterRowShape shape(rect());
        const QRect band = shape.nameBand.toRect();
        // Text taller than the band would leave remains of the old name above and below it, so the
        // whole row is painted again in that case.
        if (QFontMetrics(nameFont()).height() < band.height())
            update(band);
        else
            update();
    }

protected:
    // The whole row takes the click, not only the box.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void paintEvent(QPaintEvent* event) override
    {
        const bool chosen = isChecked();
        const AffecterRowShape shape(rect());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The event's rectangle bounds all that is due for painting. When a name change and a tick
        // change fall into one paint event, it is larger than the band and the full path below
        // runs, so a partial paint does not hide a change elsewhere in the row.
        if (shape.nameBand.toRect().contains(event->rect())) {
            // The name alone: the card's colour under it, as the whole row paints it there.
            painter.fillRect(event->rect(), chosen ? theme::kIndigo50 : QColor(Qt::white));
            paintName(painter, shape);
            return;
        }
        painter.setPen(chosen ? QPen(theme::kIndigo, 2) : QPen(theme::kDivider, 1));
        painter.setBrush(chosen ? theme::kIndigo50 : QColor(Qt::white));
        painter.drawRoundedRect(shape.card, 10, 10);
        if (hasFocus()) {
            painter.setPen(QPen(theme::kIndigo, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(shape.card.adjusted(2, 2, -2, -2), 8, 8);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(chosen ? theme::kIndigo : theme::kIndigo100);
        painter.drawEllipse(shape.avatar);
        // The avatar of 36 less 8 on each side leaves 20, the icon's size, so drawing from that
        // corner centres it.
        painter.drawPixmap(
            shape.avatar.adjusted(8, 8, -8, -8).topLeft(),
            theme::iconPixmap(chosen ? QStringLiteral("check") : QStringLiteral("person"), 20, Qt::white));
        paintName(painter, shape);
        const QRectF& box = shape.box;
        painter.setPen(QPen(chosen ? theme::kIndigo : theme::kGrey600, 2));
        painter.setBrush(chosen ? theme::kIndigo : QColor(Qt::transparent));
        painter.drawRoundedRect(box, 3, 3);
        if (chosen) {
            painter.setPen(QPen(Qt::white, 2.2));
            // The three points of the tick are offsets within the box of 20 by 20; another box
            // size needs other offsets.
            painter.drawPolyline(
                QPolygonF({box.topLeft() + QPointF(4, 10), box.topLeft() + QPointF(8.5, 14.5),
                           box.topLeft() + QPointF(16, 6)}));
        }
    }

private:
    // Shared by paintName() and by the height test in showYouth(), so that what is measured there
    // is the font that is drawn.
    static QFont nameFont() { return theme::font(theme::kPoppins, 15); }

    void paintName(QPainter& painter, const AffecterRowShape& shape) const
    {
        painter.setPen(theme::kOnSurface);
        painter.setFont(nameFont());
        // The font is set before this line because painter.fontMetrics() measures the painter's
        // current font. A name too long for its width ends in an ellipsis instead of running under
        // the box.
        painter.drawText(shape.name, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(m_name, Qt::ElideRight, int(shape.name.width())));
    }

    QString m_name;
};

} // namespace

// Builds every widget before the first refresh(), which writes to the button and hands the body
// its state. m_loading starts as true, so that first call asks for the loading state while no
// request has been sent yet.
AffecterJeunesAuxGroupesPage::AffecterJeunesAuxGroupesPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AffecterJeunesAuxGroupesPage"));
    // The youths ticked are the user's choice: leaving by Escape asks before it drops them.
    core::ui::holdsInputWhile(this, [this] { return !m_selectedIds.isEmpty(); });
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::kGrey100);
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new core::ui::AppBar(QStringLiteral("Affecter Jeunes aux Groupes"), theme::kIndigo, true, this));

    m_body = new core::ui::LoadView(
        groupLoadLook(theme::kIndigo, QStringLiteral("error"), QStringLiteral("refresh")), this);
    connect(m_body, &core::ui::LoadView::retryRequested, this, &AffecterJeunesAuxGroupesPage::_fetchData);

    m_contentView = new QWidget(m_body);
    auto* centre = new QHBoxLayout(m_contentView);
    auto* content = new QWidget(m_contentView);
    content->setMaximumWidth(900);
    centre->addWidget(content);
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->setSpacing(12);
    m_groupBox = core::ui::dropDown(QStringLiteral("Sélectionner un groupe"), content);
    m_groupBox->setObjectName(QStringLiteral("groupChoice"));
    m_groupBox->setPlaceholderText(QStringLiteral("Sélectionner un groupe"));
    m_groupBox->setMinimumHeight(44);
    // activated comes only from a choice by the user. The clear(), addItem() and setCurrentIndex()
    // calls in refresh() do not emit it, so filling the box again leaves m_selectedGroup alone.
    connect(m_groupBox, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_groups.size())
            m_selectedGroup = m_groups.at(index);
    });
    inner->addWidget(m_groupBox);
    m_search = new QLineEdit(content);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher un jeune par nom..."));
    m_search->setAccessibleName(QStringLiteral("Rechercher un jeune par nom..."));
    core::ui::enableClearButton(m_search, QStringLiteral("Effacer la recherche"));
    m_search->setMinimumHeight(44);
    core::ui::fieldIcon(m_search, theme::icon(QStringLiteral("search"), 20, theme::kGrey600),
                        QLineEdit::LeadingPosition, QStringLiteral("Rechercher"));
    connect(m_search, &QLineEdit::textChanged, this, &AffecterJeunesAuxGroupesPage::setSearchText);
    inner->addWidget(m_search);
    m_youthArea = new QStackedWidget(content);
    m_noYouth =
        core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 15), theme::kSecondaryText, m_youthArea);
    m_noYouth->setObjectName(QStringLiteral("noYouth"));
    m_noYouth->setAlignment(Qt::AlignCenter);
    // The list takes three functions: one builds a row widget, one binds a widget to a row number,
    // one gives a row's height. Widgets are reused for other rows, so none of them may keep a
    // youth of its own beyond what the binding last gave it.
    m_list = new core::ui::RecyclingList(
        [this](QWidget* parent) -> QWidget* {
            auto* row = new AffecterYouthRow(parent);
            // The box ticks itself; the page's choice decides what it shows.
            connect(row, &QCheckBox::clicked, this, [this, row] {
                // The youth is looked up at the moment of the click, from the row the widget
                // stands for then. Capturing an id when the widget is built would tick the wrong
                // youth once the widget is reused.
                const int at = m_list->rowOf(row);
                if (at >= 0 && at < m_shown.size())
                    toggle(m_unassigned.at(m_shown.at(at)).id);
            });
            return row;
        },
        [this](QWidget* item, int row) {
            // The row number goes through m_shown to the youth: with m_shown holding 2 and 5, row
            // 1 shows the youth at position 5. Neither lookup is checked, so the count given to
            // setCount() must not exceed the size of m_shown.
            const Youth& youth = m_unassigned.at(m_shown.at(row));
            static_cast<AffecterYouthRow*>(item)->showYouth(youth.fullName(),
                                                            m_selectedIds.contains(youth.id));
        },
        [](int, int) { return kAffecterRowHeight; }, m_youthArea);
    m_list->setObjectName(QStringLiteral("youthList"));
    m_list->setAccessibleName(QStringLiteral("Jeunes à affecter"));
    m_list->setMargins(0, 0);
    m_youthArea->addWidget(m_noYouth);
    m_youthArea->addWidget(m_list);
    inner->addWidget(m_youthArea, 1);
    core::ui::IconTextLook look;
    look.background = theme::kIndigo;
    look.minimumHeight = 48;
    // The button is built without a text because refresh() writes it, with the number of youths
    // chosen.
    m_assign = core::ui::iconTextButton(QString(), QStringLiteral("group_add"), look, content);
    m_assign->setObjectName(QStringLiteral("assignButton"));
    connect(m_assign, &QPushButton::clicked, this, &AffecterJeunesAuxGroupesPage::_assignYouthToGroup);
    inner->addWidget(m_assign);

    m_body->setContent(m_contentView);
    column->addWidget(m_body, 1);
    refresh();
    // Queued, so the load starts from the event loop after the constructor has returned, when the
    // caller has had the chance to place the page. Qt drops the call if the page is destroyed
    // first.
    QMetaObject::invokeMethod(this, &AffecterJeunesAuxGroupesPage::_loadEgliseLocaleAndFetchData,
                              Qt::QueuedConnection);
}

void AffecterJeunesAuxGroupesPage::_loadEgliseLocaleAndFetchData()
{
    m_egliseLocale = core::SessionChurch::current().name();
    // An empty church would ask the backend about no church at all: the page says so and sends nothing.
    if (!m_egliseLocale) {
        m_errorMessage = QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");
        // The page was built as loading, and no reply will come to end that state here, so it is
        // ended by hand.
        m_loading = false;
        refresh();
        return;
    }
    _fetchData();
}

void AffecterJeunesAuxGroupesPage::_fetchData()
{
    // The church name is dereferenced below and in fetchGroupList(), so no load may start without
    // one.
    if (!m_egliseLocale)
        return;
    // Starting a load makes every earlier one stale. If load 1 is still waiting when load 2
    // starts, m_generation is 2, and the replies captured with 1 return without touching the
    // fields.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_errorMessage.reset();
    // The new list may no longer hold the youths ticked before, so the choice starts empty with
    // each load.
    m_selectedIds.clear();
    refresh();
    api::listeTousLesJeunes(
        *m_egliseLocale, this, [this, generation](const core::Outcome<QList<Youth>>& youth) {
            if (generation != m_generation)
                return;
            if (youth) {
                QList<Youth> unassigned;
                for (const Youth& one : youth.value()) {
                    if (one.affecte.isEmpty())
                        unassigned.append(one);
                }
                m_unassigned = unassigned;
                // Position i here must stay the name of the youth at position i of m_unassigned,
                // because _filterYouth() finds positions in this list and the rows read the other
                // one with them.
                m_lowerNames.clear();
                m_lowerNames.reserve(m_unassigned.size());
                for (const Youth& one : std::as_const(m_unassigned))
                    m_lowerNames.append(one.fullName().toLower());
                // m_shown still holds positions in the previous list. Forgetting which search it
                // was made for forces _filterYouth() into a full pass; otherwise it could narrow
                // those old positions against the new names.
                m_shownFor.reset();
                _filterYouth();
            } else {
                static const core::FailureTexts texts =
                    affecterLoadTexts(QStringLiteral("Erreur lors de la récupération des jeunes."),
                                      QStringLiteral("Erreur serveur jeunes: "));
                // When failLoad() returns false it has already ended the load, so the groups are
                // not asked for. When it returns true, the groups are still read, and the message
                // it set remains for the refresh() at the end.
                if (!failLoad(texts.text(youth.problem()), youth.problem()))
                    return;
                dropYouth();
            }
            fetchGroupList(generation);
        });
}

// Takes the number of the load it belongs to instead of drawing a new one, so both reads become
// stale together when another load starts.
void AffecterJeunesAuxGroupesPage::fetchGroupList(quint64 generation)
{
    api::listeDesGroupesPourAffectation(
        *m_egliseLocale, this, [this, generation](const core::Outcome<QList<Group>>& groups) {
            if (generation != m_generation)
                return;
            if (groups) {
                m_groups = groups.value();
                // The group chosen before stays chosen when it is still there; else the first one.
                std::optional<Group> kept;
                if (m_selectedGroup) {
                    // The earlier choice is searched for with Group's own comparison, and the copy
                    // kept is the one from the new list.
                    const qsizetype at = m_groups.indexOf(*m_selectedGroup);
                    if (at >= 0)
                        kept = m_groups.at(at);
                }
                if (!kept && !m_groups.isEmpty())
                    kept = m_groups.first();
                // With no groups at all this leaves no choice, and _assignYouthToGroup() then asks
                // for one instead of sending.
                m_selectedGroup = kept;
            } else {
                static const core::FailureTexts texts =
                    affecterLoadTexts(QStringLiteral("Erreur lors de la récupération des groupes."),
                                      QStringLiteral("Erreur serveur groupes: "));
                if (!failLoad(texts.text(groups.problem()), groups.problem()))
                    return;
                dropGroups();
            }
            finishLoad(generation);
        });
}

bool AffecterJeunesAuxGroupesPage::failLoad(const QString& text, const core::Problem& problem)
{
    m_errorMessage = text;
    // A status or a refusal leaves only its own list empty, and the load goes on; any other failure
    // ends it with both lists empty.
    if (problem.kind == core::ProblemKind::Status || problem.kind == core::ProblemKind::Refused)
        return true;
    dropYouth();
    dropGroups();
    m_selectedIds.clear();
    m_loading = false;
    // dropYouth() has emptied m_shown, so this sets the count to 0 and leaves no row bound to a
    // youth that is gone.
    m_list->setCount(int(m_shown.size()));
    refresh();
    return false;
}

// Leaves the list widget's row count as it is; failLoad() or finishLoad() sets it afterwards from
// the emptied m_shown.
void AffecterJeunesAuxGroupesPage::dropYouth()
{
    m_unassigned.clear();
    m_lowerNames.clear();
    m_shown.clear();
    m_shownFor.reset();
}

// The two go together, since refresh() looks the chosen group up in m_groups and the assignment
// sends its name.
void AffecterJeunesAuxGroupesPage::dropGroups()
{
    m_groups.clear();
    m_selectedGroup.reset();
}

void AffecterJeunesAuxGroupesPage::finishLoad(quint64 generation)
{
    if (generation != m_generation)
        return;
    m_loading = false;
    // The count comes before refresh(), which may bring the list into view: by then its rows must
    // match m_shown.
    m_list->setCount(int(m_shown.size()));
    refresh();
}

void AffecterJeunesAuxGroupesPage::setSearchText(const QString& text)
{
    // Typing arrives here with the field already holding `text`. A call from code with another
    // text only fills the field, and the signal then enters again with both equal, so the filter
    // runs once either way.
    if (m_search->text() != text) {
        m_search->setText(text); // comes back here through textChanged
        return;
    }
    m_searchText = text;
    _filterYouth();
    m_list->setCount(int(m_shown.size()));
    refresh();
}

void AffecterJeunesAuxGroupesPage::_filterYouth()
{
    // Both sides of the comparison are in lower case, so "MAR" and "mar" find the same youths.
    const QString search = m_searchText.toLower();
    // A search that holds the last one (a letter typed on) finds only among what the last one found.
    const bool narrower = m_shownFor && search.contains(*m_shownFor);
    m_shownFor = search;
    if (narrower) {
        // removeIf keeps the order of what remains, so this path gives the same ascending
        // positions as the full pass below.
        m_shown.removeIf([&](int i) { return !m_lowerNames.at(i).contains(search); });
        return;
    }
    m_shown.clear();
    if (search.isEmpty()) {
        m_shown.reserve(m_unassigned.size());
        for (int i = 0; i < m_unassigned.size(); ++i)
            m_shown.append(i);
        return;
    }
    for (int i = 0; i < m_lowerNames.size(); ++i) {
        if (m_lowerNames.at(i).contains(search))
            m_shown.append(i);
    }
}

QList<Youth> AffecterJeunesAuxGroupesPage::shownYouth() const
{
    QList<Youth> shown;
    for (const int i : m_shown)
        shown.append(m_unassigned.at(i));
    return shown;
}

void AffecterJeunesAuxGroupesPage::toggle(const QString& id)
{
    // Only a youth with an id can be assigned: an id that names none of them chooses nothing.
    const bool known = std::any_of(m_unassigned.cbegin(), m_unassigned.cend(),
                                   [&id](const Youth& youth) { return youth.hasId && youth.id == id; });
    // An id that is already chosen passes even when it names no loaded youth, so it can still be
    // taken out of the choice.
    if (!known && !m_selectedIds.contains(id))
        return;
    // removeOne() reports whether it found the id, which makes it both the test and the removal.
    // Only an id that was not there is appended, so an id is held once.
    if (!m_selectedIds.removeOne(id))
        m_selectedIds.append(id);
    // The rows in view show the choice as it stands, where the list is scrolled to.
    for (QWidget* item : m_list->visibleItems()) {
        const int row = m_list->rowOf(item);
        if (row >= 0 && row < m_shown.size())
            static_cast<QCheckBox*>(item)->setChecked(
                m_selectedIds.contains(m_unassigned.at(m_shown.at(row)).id));
    }
    // Brings the number on the assign button up to date; the rows themselves were set above.
    refresh();
}

QList<QCheckBox*> AffecterJeunesAuxGroupesPage::shownRows() const
{
    QList<QCheckBox*> rows;
    for (QWidget* item : m_list->visibleItems())
        rows.append(static_cast<QCheckBox*>(item));
    return rows;
}

QString AffecterJeunesAuxGroupesPage::shownView() const
{
    return shownGroupView(m_body, QStringLiteral("content"));
}

// Carries the fields to the widgets and changes no field, so it can be called after any change of
// state. The button's text is set before the early return, so its number is right whichever view
// is up.
void AffecterJeunesAuxGroupesPage::refresh()
{
    m_assign->setText(QStringLiteral("Affecter ") + QString::number(m_selectedIds.size()) +
                      QStringLiteral(" jeunes"));
    if (showGroupState(m_body, m_loading, m_errorMessage, QStringLiteral("Erreur de chargement: "), false))
        return;
    if (m_groupBox->count() != m_groups.size() ||
        (m_groupBox->count() > 0 && m_groupBox->itemText(0) != m_groups.first().nom)) {
        m_groupBox->clear();
        for (const Group& group : std::as_const(m_groups))
            m_groupBox->addItem(group.nom);
    }
    // Set after the box is filled, because clear() loses the current index. Both no choice and a
    // group that is not in the list give -1, which leaves the box on its placeholder.
    m_groupBox->setCurrentIndex(m_selectedGroup ? int(m_groups.indexOf(*m_selectedGroup)) : -1);
    m_groupBox->setEnabled(!m_groups.isEmpty());
    if (m_shown.isEmpty()) {
        m_noYouth->setText(m_searchText.isEmpty()
                               ? QStringLiteral("Aucun jeune non affecté disponible.")
                               : QStringLiteral("Aucun jeune ne correspond à votre recherche."));
        m_youthArea->setCurrentWidget(m_noYouth);
    } else {
        m_youthArea->setCurrentWidget(m_list);
    }
    m_body->showContent();
}

void AffecterJeunesAuxGroupesPage::_assignYouthToGroup()
{
    // A load or an earlier assignment is still running; a second call must not send the same
    // youths again.
    if (m_loading)
        return;
    if (!m_selectedGroup) {
        core::ui::showIconSnackBar(this, theme::kWarning, QStringLiteral("warning"),
                                   QStringLiteral("Veuillez sélectionner un groupe."));
        return;
    }
    if (m_selectedIds.isEmpty()) {
        core::ui::showIconSnackBar(this, theme::kWarning, QStringLiteral("warning"),
                                   QStringLiteral("Veuillez sélectionner au moins un jeune."));
        return;
    }
    // From here until the reply, the guard at the top turns further calls away, and refresh()
    // replaces the form with the loading state.
    m_loading = true;
    m_errorMessage.reset();
    refresh();
    const core::ui::WriteSteps<api::Saved> steps{
        .kind = core::ui::WriteKind::Save,
        .succeeded =
            [this](const api::Saved& saved) {
                // Shown before the page closes; it stays over the page below.
                core::ui::showIconSnackBar(this, theme::kGreen, QStringLiteral("check_circle"),
                                           saved.value_or(QStringLiteral("Jeunes affectés avec succès.")));
                if (auto* navigator = core::ui::Navigator::of(this))
                    navigator->pop(true);
            },
        .failureText =
            [](const core::Problem& problem) {
                // Static, so the texts are built at the first failure and used again for later
                // ones.
                static const core::FailureTexts texts =
                    groupFailureTexts(QStringLiteral("Erreur lors de l'affectation."), groupStatusLine(),
                                      QStringLiteral("Erreur de connexion: "));
                return texts.text(problem);
            },
        .sayFailure =
            [this](const QString& text, const core::Problem& problem) {
                core::ui::showIconSnackBar(this, theme::kRedBright, groupFailureIcon(problem), text);
                // Brings the form back with the group and the ticked youths as they were, since a
                // failed write clears neither. m_errorMessage stays empty, so the failure appears
                // in the snackbar and not in place of the form.
                refresh();
            },
        // The list below is read again when the page goes.
        .reload = [this] { m_mayHaveSaved = true; },
    };
    // The steps are copied into the callback because this function has returned by the time the
    // reply comes.
    api::affecterJeunes(m_selectedIds, m_selectedGroup->nom, *m_egliseLocale, this,
                        [this, steps](const core::Outcome<api::Saved>& saved) {
                            // Cleared before the outcome is reported: the refresh() in sayFailure
                            // reads it, and would otherwise go on showing the loading state.
                            m_loading = false;
                            core::ui::reportWrite(saved, steps);
                        });
}

} // namespace youth
