/*
 * Shows an organisation's meetings as a grid of cards under two date filters, with buttons to
 * reload, add and delete. Once the session gives a church name, a refresh fetches the list into
 * m_all, the date filter derives m_filtered from it, and render() turns the load state and
 * m_filtered into a loading, failure, empty or card view. A deletion or a saved entry leads back
 * to the same refresh instead of editing the lists in place. Tickets from m_load keep a late reply
 * from replacing a newer one, and callbacks that can outlive the page reach it through a QPointer.
 */
#include "shared/meetings/MeetingListPage.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/session/ChurchName.h"
#include "core/session/SessionStore.h"
#include "core/ui/AlertCard.h"
#include "core/ui/CardGrid.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "shared/CardListView.h"
#include "shared/PageKit.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace shared {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

// The page's own texts, kept together.
struct ReunionsTexts {
    QString noChurch = QStringLiteral("Nom de l'église non disponible. Veuillez vous reconnecter.");
    QString refreshNoChurch = QStringLiteral("Impossible d'actualiser: Nom de l'église non disponible.");
    // A prefix: the snackbar appends m_loadFailure to it, hence the trailing space.
    QString loadFailed = QStringLiteral("Erreur lors de l'actualisation des réunions : ");
    QString loadFailure = QStringLiteral("Exception: Erreur de connexion lors du chargement des réunions");
    // Ends in a line break so that the reason appended by render() starts on a line of its own.
    QString failureView = QStringLiteral("Oops ! Une erreur s'est produite : \n");
    QString badDate = QStringLiteral("Format de date invalide. Utilisez AAAA-MM-JJ.");
    QString empty = QStringLiteral("Aucune réunion trouvée pour la période sélectionnée.");
    QString deleting = QStringLiteral("Suppression en cours...");
    QString deleted = QStringLiteral("Réunion supprimée avec succès !");
    QString deleteFailed = QStringLiteral("Échec de la suppression de la réunion.");
    QString confirmText =
        QStringLiteral("Êtes-vous sûr de vouloir supprimer cette réunion de façon permanente ?");
    QString addTitle = QStringLiteral("Ajouter une nouvelle réunion");
    QString added = QStringLiteral("Nouvelle réunion enregistrée avec succès!");
    QString notAdded = QStringLiteral("Saisie de réunion annulée ou échec.");
};
// The texts are built on the first call and shared from then on, so the references handed out stay
// valid for the rest of the run.
const ReunionsTexts& reunionsTexts()
{
    static const ReunionsTexts texts;
    return texts;
}

// "yyyy-MM-dd" and nothing else, naming a real day.
std::optional<QDate> strictReunionDay(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// The white card of the add dialog: its title, the entry form in a 600 by 500 box, and "Annuler".
class ReunionAddCard : public QFrame {
public:
    explicit ReunionAddCard(QWidget* form)
    {
        setObjectName(QStringLiteral("reunionAddDialog"));
        // Leaves the corners outside the rounded rectangle see-through; paintEvent draws the white
        // surface itself.
        setAttribute(Qt::WA_TranslucentBackground);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 12);
        column->setSpacing(16);
        auto* title = core::ui::plainLabel(
            reunionsTexts().addTitle, theme::font(kPoppins, 22, QFont::DemiBold), theme::kOnSurface, this);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        form->setParent(this);
        // The form is 600 by 500 where the window has room for it; in a lower window the dialog
        // shrinks to the window and the form scrolls inside it, the action row staying under it.
        form->setMaximumSize(kReunionFormSize);
        // sizeHint() reads this pointer, so it must be set before the card is asked for its size.
        m_form = form;
        column->addWidget(form);
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        m_cancel = core::ui::makeTextButton(QStringLiteral("Annuler"),
                                            theme::font(kPoppins, 14, QFont::Medium), theme::kPrimary, this);
        m_cancel->setObjectName(QStringLiteral("annulerReunionButton"));
        actions->addWidget(m_cancel);
        column->addLayout(actions);
    }
    QPushButton* cancel() const { return m_cancel; }

    // Its height is the form's box, not what the form's wrapped texts would ask at a width.
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override
    {
        // Raises the form's share of the card's hint to the full 600 by 500, whatever the form
        // asks for itself. A form hinting 400 by 700 is first cut to 400 by 500, its maximum, so
        // 200 is added to the width and 0 to the height. Without the cut the height would get 500
        // - 700 = -200 and the card would come out too low.
        const QSize form = m_form->sizeHint().boundedTo(kReunionFormSize);
        return QFrame::sizeHint() +
               QSize(kReunionFormSize.width() - form.width(), kReunionFormSize.height() - form.height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()), 28, 28);
    }

private:
    static constexpr QSize kReunionFormSize{600, 500};
    QWidget* m_form = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace

// The build order matters: the bar creates m_title, the filter row creates both date fields and
// m_clearBoth, and the load view brings m_grid. The filter connections and the first render() use
// these pointers, so they come after.
MeetingListPage::MeetingListPage(const MeetingListSetup& setup, QWidget* parent)
    : QWidget(parent), m_setup(setup)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBar());
    column->addWidget(buildFilterRow());
    m_view = buildLoadView();
    column->addWidget(m_view, 1);

    core::ui::IconTextLook look;
    look.background = theme::kPrimary;
    look.radius = 16;
    look.padding = QStringLiteral("0 20px");
    look.minimumHeight = 56;
    // The button belongs to no layout; resizeEvent() places it. Being created after the bar, the
    // filters and the list, it is stacked above them.
    m_addButton = core::ui::iconTextButton(QStringLiteral("Ajouter Réunion"), m_setup.addIcon, look, this);
    m_addButton->setObjectName(QStringLiteral("ajouterReunionButton"));
    connect(m_addButton, &QPushButton::clicked, this, &MeetingListPage::openAddDialog);

    // The desktop's stand-in for pulling the list down.
    auto* reload = new QShortcut(QKeySequence::Refresh, this);
    // The key works while the focus is on this page or one of its children, so pressing it
    // elsewhere in the window does not reload this list.
    reload->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QShortcut::activated, this, &MeetingListPage::_refreshReunions);

    // Every change of either field filters again.
    connect(m_debut, &QLineEdit::textChanged, this, &MeetingListPage::_filterReunionsByDate);
    connect(m_fin, &QLineEdit::textChanged, this, &MeetingListPage::_filterReunionsByDate);
    // Gives the title and the view a first state. m_filtered is still empty, so this call never
    // reaches makeCard(), which is pure virtual here and could not be called from this
    // constructor.
    render();
    // Put off until control is back in the event loop, when the derived page is fully constructed.
    // The cards of the loaded meetings come from its makeCard().
    QTimer::singleShot(0, this, &MeetingListPage::_loadNomEgliseAndReunions);
}

QWidget* MeetingListPage::buildBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("reunionsBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The selector ties the background to this object name, so the label and the button inside do
    // not take it over. Renaming the object without changing the selector would lose the colour.
    bar->setStyleSheet(QStringLiteral("#reunionsBar { background: %1; }").arg(theme::kPrimary.name()));
    bar->setFixedHeight(64);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 8, 0);
    // Starts empty because render() writes the text from title() each time the state changes.
    m_title = core::ui::plainLabel(QString(), theme::font(kPoppins, 24, QFont::Bold), Qt::white, bar);
    m_title->setObjectName(QStringLiteral("reunionsTitle"));
    row->addWidget(m_title, 1);
    auto* refresh = core::ui::roundIconButton(QStringLiteral("refresh"), Qt::white,
                                              QStringLiteral("Actualiser la liste des réunions"), bar);
    refresh->setObjectName(QStringLiteral("actualiserReunionsButton"));
    connect(refresh, &QToolButton::clicked, this, &MeetingListPage::_refreshReunions);
    row->addWidget(refresh);
    return bar;
}

QWidget* MeetingListPage::buildFilterRow()
{
    auto* filters = new QWidget(this);
    auto* row = new QHBoxLayout(filters);
    row->setContentsMargins(16, 16, 16, 8);
    row->setSpacing(12);
    // Both fields are created as children of the page and move to the filter row when its layout
    // takes them.
    m_debut = _buildDatePickerField(QStringLiteral("Date Début"), QStringLiteral("dateDebutField"),
                                    QStringLiteral("la date de début"));
    m_fin = _buildDatePickerField(QStringLiteral("Date Fin"), QStringLiteral("dateFinField"),
                                  QStringLiteral("la date de fin"));
    row->addWidget(m_debut, 1);
    row->addWidget(m_fin, 1);
    m_clearBoth = core::ui::roundIconButton(QStringLiteral("clear"), theme::kRedBright,
                                            QStringLiteral("Effacer les filtres de date"), filters);
    m_clearBoth->setObjectName(QStringLiteral("effacerFiltresButton"));
    // Hidden at first since both fields start empty; their textChanged handlers show it as soon as
    // one of them holds text.
    m_clearBoth->hide();
    connect(m_clearBoth, &QToolButton::clicked, this, [this] {
        // Both at once, then one filtering; the fields' clear icons and this button follow the
        // emptied texts.
        m_clearingFilters = true;
        m_debut->clear();
        m_fin->clear();
        m_clearingFilters = false;
        _filterReunionsByDate();
    });
    row->addWidget(m_clearBoth);
    return filters;
}

// Builds one of the two filter fields. The text of the field is the filter's value: picking a day
// and clearing the field both just change the text, and the textChanged connections do the rest.
QLineEdit* MeetingListPage::_buildDatePickerField(const QString& label, const QString& name,
                                                  const QString& spoken)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setFont(theme::font(kPoppins, 15));
    field->setMinimumHeight(48);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 8px;"
                       " padding: 0 8px; color: %2; }")
            .arg(theme::kGrey400.name(), theme::kOnSurface.name()));
    // The picker offers days from 1 January 2000 to 1 January 2100. A picked day is written into
    // the field as wireDate() text, which strictReunionDay() must accept; changing one format
    // without the other would make picked days fail as invalid dates.
    auto* date = new core::ui::DateField(field, nullptr, [] {
        core::ui::DatePickerOptions options;
        options.firstDate = QDate(2000, 1, 1);
        options.lastDate = QDate(2100, 1, 1);
        options.primary = theme::kPrimary;
        return options;
    });
    // The field's change filters again.
    connect(date, &core::ui::DateField::picked, field,
            [field](const QDate& day) { field->setText(core::format::wireDate(day)); });
    date->addIcon(theme::icon(QStringLiteral("calendar_today"), 20, theme::kPrimary),
                  QLineEdit::LeadingPosition, QStringLiteral("Choisir ") + spoken);
    QAction* clear = core::ui::fieldIcon(field, theme::icon(QStringLiteral("clear"), 20, theme::kGrey600),
                                         QLineEdit::TrailingPosition, QStringLiteral("Effacer ") + spoken);
    clear->setToolTip(QStringLiteral("Effacer"));
    clear->setVisible(false);
    connect(clear, &QAction::triggered, field, &QLineEdit::clear);
    // Reads m_clearBoth and both fields, which are not all assigned yet when this connection is
    // made. No text may therefore be set in a field before buildFilterRow() has finished. The
    // shared button stays visible while either field holds text, so clearing one of two dates
    // leaves it in place.
    connect(field, &QLineEdit::textChanged, this, [this, clear](const QString& text) {
        clear->setVisible(!text.isEmpty());
        m_clearBoth->setVisible(!m_debut->text().isEmpty() || !m_fin->text().isEmpty());
    });
    return field;
}

core::ui::LoadView* MeetingListPage::buildLoadView()
{
    core::ui::LoadViewLook look;
    look.ringColor = theme::kPrimary;
    look.failureFont = theme::font(kPoppins, 16);
    look.failureStyle = core::ui::textColourStyle(theme::kRedBright);
    look.failureIconColor = theme::kRedBright;
    look.retryButton = cardListRetryButton(theme::kPrimary);
    auto* view = new core::ui::LoadView(look, this);
    view->setObjectName(QStringLiteral("reunionsContent"));
    view->loadingView()->setObjectName(QStringLiteral("loadingView"));
    // Retry, the empty view's button, the bar's button and the shortcut share one entry point, so
    // each of them goes through the church check and takes a fresh ticket.
    connect(view, &core::ui::LoadView::retryRequested, this, &MeetingListPage::_refreshReunions);

    core::ui::IconTextLook again;
    again.background = theme::kPrimary;
    again.padding = QStringLiteral("10px 20px");
    auto* actualiser =
        core::ui::iconTextButton(QStringLiteral("Actualiser"), QStringLiteral("refresh"), again, this);
    actualiser->setObjectName(QStringLiteral("actualiserButton"));
    connect(actualiser, &QPushButton::clicked, this, &MeetingListPage::_refreshReunions);
    core::ui::EmptyStateLook emptyLook;
    emptyLook.icon = m_setup.emptyIcon;
    emptyLook.iconColor = theme::withOpacity(theme::kGrey500, 0.5);
    emptyLook.font = theme::font(kPoppins, 18);
    emptyLook.font.setItalic(true);
    emptyLook.textColor = theme::kGrey600;
    // One text serves every empty result, be it a church without meetings, a range of days that
    // matches none, or a missing church name, where a snackbar gives the reason.
    QWidget* empty = core::ui::emptyStateView(emptyLook, reunionsTexts().empty, actualiser, this);
    empty->setObjectName(QStringLiteral("emptyView"));
    view->setEmpty(empty);

    // A card needs about this much to show its date, its times and its buttons whole.
    constexpr int meetingCellMinimum = 320;
    m_grid = setCardGridContent(view, QStringLiteral("reunionsList"), QStringLiteral("reunionsGrid"), 450,
                                0.9, meetingCellMinimum);
    return view;
}

// Reads the church name from the session and keeps it in m_nomEglise. Later refreshes use that
// stored value and do not look at the session's church again.
void MeetingListPage::_loadNomEgliseAndReunions()
{
    const core::SessionChurch church = core::SessionChurch::current();
    core::diag(QStringLiteral("Nom de l'église pour la liste des réunions : ") +
               church.sessionText().value_or(QStringLiteral("null")));
    // A placeholder is no church: it is never sent.
    m_nomEglise = church.name();
    if (m_nomEglise) {
        _refreshReunions();
        return;
    }
    // Without a church the page settles as Done with empty lists, so render() shows the empty view
    // instead of a ring that would never end. Cancelling first keeps a pending reply from filling
    // the lists afterwards.
    m_load.cancel();
    m_loadState = LoadState::Done;
    m_all.clear();
    m_filtered.clear();
    render();
    _showCustomSnackBar(reunionsTexts().noChurch, theme::kRedBright, QStringLiteral("error"));
}

void MeetingListPage::_refreshReunions()
{
    if (!m_nomEglise) {
        _showCustomSnackBar(reunionsTexts().refreshNoChurch, theme::kRedBright, QStringLiteral("error"));
        return;
    }
    // Each refresh takes a new ticket. If a second refresh starts before the first reply arrives,
    // that first reply fails finish() and is dropped, whether it succeeded or not.
    const quint64 ticket = m_load.start();
    // m_all and m_filtered are kept during the load; render() puts the loading view in front
    // because it looks at the state before the lists.
    m_loadState = LoadState::Pending;
    render();
    // A missing session and a session without this value both end up as an empty string.
    const QString typeAdmin =
        core::app().session ? core::app().session->value(core::SessionStore::kTypeAdmin).value_or(QString())
                            : QString();
    reunions::fetchReunions(
        m_setup.endpoints, *m_nomEglise, typeAdmin, this,
        [this, ticket](const core::Outcome<QList<Reunion>>& outcome) {
            // Only the latest load is applied.
            if (!m_load.finish(ticket))
                return;
            if (outcome) {
                // Must be set before filtering: the render() at the end of the filter would still
                // show the loading view under Pending.
                m_loadState = LoadState::Done;
                m_all = outcome.value();
                _filterReunionsByDate();
                return;
            }
            // A failed load shows as one: the meetings of an earlier load are
            // no longer known to be current, and no filter brings them back.
            // A refusal is told in its own words in place of the page's text.
            m_loadState = LoadState::Failed;
            // Kept in a member because render() needs it again whenever the failure view is drawn,
            // for instance after a filter change.
            m_loadFailure = core::wordsUnlessRefused(reunionsTexts().loadFailure).text(outcome.problem());
            m_all.clear();
            m_filtered.clear();
            render();
            _showCustomSnackBar(reunionsTexts().loadFailed + m_loadFailure, theme::kRedBright,
                                QStringLiteral("error"));
        });
}

// Computes m_filtered from the full m_all and not from the previous result, so widening the range
// or clearing a date brings meetings back without a new request.
void MeetingListPage::_filterReunionsByDate()
{
    // While both fields are emptied in turn, the first one's signal would otherwise filter with
    // the other date still set and draw the grid for a range that is about to vanish.
    if (m_clearingFilters)
        return;
    const std::optional<QDate> debut = strictReunionDay(m_debut->text());
    const std::optional<QDate> fin = strictReunionDay(m_fin->text());
    // strictReunionDay() returns nothing for an empty text as well as for a bad one, so the text
    // decides: empty means no limit on that side, while "2024-13-01" stops here with a message.
    if ((!m_debut->text().isEmpty() && !debut) || (!m_fin->text().isEmpty() && !fin)) {
        core::diag(QStringLiteral("Erreur de parsing des dates de filtre: ") + m_debut->text() +
                   QStringLiteral(" / ") + m_fin->text());
        _showCustomSnackBar(reunionsTexts().badDate, theme::kRedBright, QStringLiteral("date_range"));
        return;
    }
    m_filtered = filterReunionsByDate(m_all, debut, fin);
    render();
}

// The count comes first, so a reload started with 12 meetings on screen keeps "Réunions (12)" and
// does not switch to "Chargement...". The error title is still reached, because a failed load
// empties m_filtered before rendering. The last text is left for a finished load with nothing to
// show.
QString MeetingListPage::title() const
{
    if (!m_filtered.isEmpty())
        return QStringLiteral("Réunions (%1)").arg(m_filtered.size());
    if (m_loadState == LoadState::Failed)
        return QStringLiteral("Réunions (Erreur)");
    if (m_loadState == LoadState::Pending)
        return QStringLiteral("Réunions (Chargement...)");
    return QStringLiteral("Toutes les Réunions");
}

// Redraws the title and the view from m_loadState, m_loadFailure and the filtered list. Code that
// changes one of these has to call it afterwards, as nothing else watches them.
void MeetingListPage::render()
{
    m_title->setText(title());
    if (m_loadState == LoadState::Pending) {
        m_view->showLoading();
        return;
    }
    if (m_loadState == LoadState::Failed) {
        // Empties the grid so that no card of an earlier load remains behind the failure view.
        m_grid->setCards({});
        m_view->showFailure(reunionsTexts().failureView + m_loadFailure);
        return;
    }
    // Tested after the load states, since an empty list says nothing about the result while a load
    // is pending or has failed.
    if (m_filtered.isEmpty()) {
        m_grid->setCards({});
        m_view->showEmpty();
        return;
    }
    // Every card is made anew on each call, so nothing that must last may be kept in a card.
    QList<QWidget*> cards;
    const MeetingCard::EditCallback onEdit = [this](const Reunion& reunion) {
        _showCustomSnackBar(QStringLiteral("Fonctionnalité de modification à venir pour la réunion ") +
                                (reunion.id ? QString::number(*reunion.id) : QStringLiteral("null")) +
                                QStringLiteral("."),
                            theme::kCyan, QStringLiteral("info"));
    };
    // The cards get callbacks and change nothing themselves: deletion goes through
    // _confirmDelete(), and the edit callback just shows a message, writing "null" for a meeting
    // without an id.
    for (const Reunion& reunion : m_filtered)
        cards.append(makeCard(
            reunion, [this](std::optional<qint64> id) { _confirmDelete(id); }, onEdit));
    m_grid->setCards(cards);
    m_view->showContent();
}

void MeetingListPage::_confirmDelete(std::optional<qint64> id)
{
    // A meeting without an id cannot be named in a delete request, so no question is asked.
    if (!id)
        return;
    QPointer<MeetingListPage> self(this);
    const qint64 reunionId = *id;
    confirmCardDeletion(
        this,
        {
            .question = reunionsTexts().confirmText,
            .deleted = reunionsTexts().deleted,
            .failed = reunionsTexts().deleteFailed,
            .failedIcon = QStringLiteral("error_outline"),
        },
        [self, reunionId](std::function<void(const core::Outcome<core::Accepted>&)> done) {
            reunions::deleteReunion(self->m_setup.endpoints, reunionId, self, std::move(done));
        },
        [self] {
            // The question and the request take time and the page may be destroyed meanwhile; the
            // pointer is then null and the reload is skipped.
            if (self)
                self->_refreshReunions();
        });
}

// Two results close the dialog from here: true from the form's onSaved and false from "Annuler".
// The callback given to show() turns the result into a refresh or a notice.
void MeetingListPage::openAddDialog()
{
    // The form needs its onSaved callback before the dialog around it exists. The shared holder
    // starts out null and is filled after show(); a save then closes the dialog through it, and
    // does nothing if the dialog is already gone.
    auto holder = std::make_shared<QPointer<core::ui::OverlayDialog>>();
    QWidget* form = makeEntryForm([holder] {
        if (*holder)
            (*holder)->finish(QVariant(true));
    });
    auto* card = new ReunionAddCard(form);
    QPointer<MeetingListPage> self(this);
    core::ui::DialogOptions options;
    options.barrierDismissible = false;
    options.reloadAfterUncertainWrite = [self] {
        if (self)
            self->_refreshReunions();
    };
    core::ui::OverlayDialog* dialog =
        core::ui::OverlayDialog::show(this, card, options, [self](const std::optional<QVariant>& result) {
            if (!self)
                return;
            // A dialog closed without a result counts the same as one closed with false: the list
            // is not reloaded and the orange notice appears.
            if (result && result->toBool()) {
                self->_refreshReunions();
                self->_showCustomSnackBar(reunionsTexts().added, theme::kGreen,
                                          QStringLiteral("check_circle"));
                return;
            }
            self->_showCustomSnackBar(reunionsTexts().notAdded, theme::kOrange, QStringLiteral("info"));
        });
    *holder = dialog;
    // With the dialog as the connection's context, the lambda cannot run once the dialog has been
    // destroyed.
    connect(card->cancel(), &QPushButton::clicked, dialog, [dialog] { dialog->finish(QVariant(false)); });
}

void MeetingListPage::_showCustomSnackBar(const QString& message, const QColor& color, const QString& icon)
{
    core::ui::showIconSnackBar(this, color, icon, message);
}

void MeetingListPage::resizeEvent(QResizeEvent* event)
{
    // The floating button is placed again on every resize, after the base class has handled the
    // event, because no layout moves it along with the page's edges.
    QWidget::resizeEvent(event);
    core::ui::placeFloatingButton(m_addButton, this);
}

} // namespace shared
