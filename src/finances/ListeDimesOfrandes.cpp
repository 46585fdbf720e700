/*
 * Shows the tithes and offerings of one church on a scrolling page with date bounds, totals and
 * one card per entry. Loads go through _chargerListeDimesOffrandes, which takes a ticket, asks the
 * backend and, when the reply is still current, stores rows, recomputes the totals and calls
 * render(). The bounds, the totals and m_list hold the state, and render() copies them to the
 * widgets, so it has to follow a change to them. The church is read before the first load, and a
 * successful deletion or a closed entry dialog ends in a new load.
 */
#include "finances/ListeDimesOfrandes.h"

#include "finances/DimesOffrandesApi.h"
#include "finances/DimesOffrandesReport.h"
#include "finances/EnregistrementDimesOffrandesContent.h"
#include "finances/FinanceKit.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/RecyclingList.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace finances {

namespace theme = core::theme;
using core::format::currencyAmount;
using core::format::Money;
using core::ui::plainLabel;

namespace {

// Used when a load starts without a usable church; it is kept as the list's error message, with no
// snackbar.
const QString kDimesMissingChurch =
    QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");

// An undated entry gives an empty text, not a placeholder, so callers must accept a blank.
QString dimeDateText(const DimeOffrande& entry)
{
    return entry.date ? core::format::frenchShortMonthDate(*entry.date) : QString();
}

// One entry's card: its date and delete button, then the two amounts.
class DimeCard : public core::ui::ElevatedCard {
public:
    // The callback receives the card itself, since the card keeps no entry and no row number, only
    // the widgets that bind() fills.
    explicit DimeCard(std::function<void(DimeCard*)> onDelete, QWidget* parent)
        : core::ui::ElevatedCard(core::ui::CardLook{}, 0, parent)
    {
        setObjectName(QStringLiteral("dimeCard"));
        setCardInsets({4, 2, 4, 6});
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 10, 10, 10);
        column->setSpacing(4);
        auto* top = new QHBoxLayout;
        m_date = plainLabel(QString(), theme::font(theme::kPoppins, 16, QFont::Bold), theme::kBlueDeep, this);
        m_date->setObjectName(QStringLiteral("dimeDate"));
        top->addWidget(m_date, 1);
        m_delete = core::ui::roundIconButton(QStringLiteral("delete"), theme::kRed,
                                             QStringLiteral("Supprimer cet enregistrement"), this);
        m_delete->setObjectName(QStringLiteral("deleteButton"));
        m_delete->setAccessibleName(QStringLiteral("Supprimer cet enregistrement"));
        // onDelete is captured by value: the constructor's parameter is gone by the time the
        // button is clicked.
        connect(m_delete, &QToolButton::clicked, this, [this, onDelete] { onDelete(this); });
        top->addWidget(m_delete);
        column->addLayout(top);
        column->addWidget(financeDivider(this));
        m_dimes = plainLabel(QString(), theme::font(theme::kPoppins, 15, QFont::Medium), theme::kGreen, this);
        m_dimes->setObjectName(QStringLiteral("dimeDimes"));
        column->addWidget(m_dimes);
        m_offrandes =
            plainLabel(QString(), theme::font(theme::kPoppins, 15, QFont::Medium), theme::kOrange600, this);
        m_offrandes->setObjectName(QStringLiteral("dimeOffrandes"));
        column->addWidget(m_offrandes);
    }

    // Sets the texts, the tooltip, the description and the button's visibility on each call,
    // whatever the entry holds, so that a card bound a second time keeps nothing of its earlier
    // entry.
    void bind(const DimeOffrande& entry)
    {
        const QString date = dimeDateText(entry);
        // The date is cut to the card's width less 90 pixels, and to no less than 40: a card 300
        // wide leaves 210, one 100 wide would leave 10 and gets 40. The cut is made at binding
        // time, and the tooltip below keeps the whole date.
        m_date->setText(
            QFontMetrics(m_date->font()).elidedText(date, Qt::ElideRight, std::max(40, width() - 90)));
        m_date->setToolTip(date);
        m_dimes->setText(QStringLiteral("Dîmes: ") + currencyAmount(entry.dimes, QStringLiteral("F"), u' '));
        m_offrandes->setText(QStringLiteral("Offrandes: ") +
                             currencyAmount(entry.offrandes, QStringLiteral("F"), u' '));
        // An entry the backend gave no integer id cannot be deleted.
        m_delete->setVisible(entry.ID_DIMES_OFFRANDES.has_value());
        // Told apart from the other cards' deletes by the entry it deletes: its day and its two
        // amounts, so that two entries of one day read apart.
        m_delete->setAccessibleDescription(
            QStringList{date, m_dimes->text(), m_offrandes->text()}.join(QStringLiteral(", ")));
    }

private:
    QLabel* m_date = nullptr;
    QLabel* m_dimes = nullptr;
    QLabel* m_offrandes = nullptr;
    QToolButton* m_delete = nullptr;
};

} // namespace

// Builds the widgets from top to bottom, then renders once and queues the first load. The totals
// card, the two date fields, the cards and the load view must exist before render(), which uses
// them without a null check.
ListeDimesOfrandes::ListeDimesOfrandes(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeDimesOfrandes"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new FinanceHeader(QStringLiteral("Historique Dîmes & Offrandes"), theme::kBlueDeep,
                                 theme::kBlueDark, 120, this);
    m_header->setDecorations(QStringLiteral("volunteer_activism"), QStringLiteral("savings"));
    connect(m_header, &FinanceHeader::refreshRequested, this,
            &ListeDimesOfrandes::_recupererEgliseLocaleEtChargerListe);
    column->addWidget(m_header);

    // Under the header, the filters, the totals and the cards scroll as one: at a small height the
    // first cards can still be brought up clear of the floating buttons.
    QScrollArea* scroll = core::ui::transparentScrollArea(QStringLiteral("dimesScroll"), this);
    // Has no parent yet: setWidget() below hands it to the scroll area, which then owns it with
    // the filters, totals and cards inside.
    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(16, 12, 16, 0);
    body->setSpacing(12);
    auto* filters = new QHBoxLayout;
    filters->setSpacing(12);
    m_duField =
        new FinanceField(QStringLiteral("Du"), QStringLiteral("calendar_today"), theme::kBlueDeep, content);
    m_duField->setObjectName(QStringLiteral("duField"));
    // Both fields share these options, so the same limits, 1 January 2000 and 1 January 2050,
    // apply whichever one is opened.
    const auto dimesDateOptions = [] {
        return financeDateOptions(theme::kBlueDeep, std::nullopt, QDate(2000, 1, 1), QDate(2050, 1, 1));
    };
    // The picked QDate becomes the optional that setDu takes; an empty optional means no lower
    // bound.
    connect(m_duField->makeDateField(dimesDateOptions), &core::ui::DateField::picked, this,
            [this](const QDate& day) { setDu(day); });
    m_auField =
        new FinanceField(QStringLiteral("Au"), QStringLiteral("calendar_today"), theme::kBlueDeep, content);
    m_auField->setObjectName(QStringLiteral("auField"));
    connect(m_auField->makeDateField(dimesDateOptions), &core::ui::DateField::picked, this,
            [this](const QDate& day) { setAu(day); });
    filters->addWidget(m_duField, 1);
    filters->addWidget(m_auField, 1);
    body->addLayout(filters);
    m_totalsCard = buildTotalsCard();
    body->addWidget(m_totalsCard);

    m_view = financeLoadView(theme::kBlueDark, QStringLiteral("dimesContent"), content);
    connect(m_view, &core::ui::LoadView::retryRequested, this,
            &ListeDimesOfrandes::_recupererEgliseLocaleEtChargerListe);
    // The callback gets a row number, which is only a position in the current rows;
    // _confirmerSuppression checks it and turns it into an entry id before anything is asked.
    core::ui::RecyclingList* cards = m_list.makeCards<DimeCard>(
        this, QStringLiteral("dimesCards"), [this](int row) { _confirmerSuppression(row); });
    cards->setAccessibleName(QStringLiteral("Dîmes et offrandes"));
    m_view->setContent(cards);
    m_view->setEmpty(buildEmptyView());
    m_view->addSummary(m_totalsCard);
    body->addWidget(m_view, 1);
    scroll->setWidget(content);
    cards->scrollWithPage(scroll);
    // Each move of the scroll bar passes its position to the header's foldBy, so the header
    // follows the page and not a state of its own.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, m_header, &FinanceHeader::foldBy);
    column->addWidget(scroll, 1);

    // The two action buttons are children of the page but in no layout: they float over the scroll
    // area, and placeFloatingButtons() gives them their size and position.
    m_imprimer = financeButton(QStringLiteral("Imprimer"), QStringLiteral("print"), theme::kBlueDark, this);
    m_imprimer->setObjectName(QStringLiteral("imprimerButton"));
    connect(m_imprimer, &QPushButton::clicked, this, &ListeDimesOfrandes::_genererRapportPDF);
    m_ajouter = financeButton(QStringLiteral("Ajouter"), QStringLiteral("add"), theme::kGreen, this);
    m_ajouter->setObjectName(QStringLiteral("ajouterButton"));
    connect(m_ajouter, &QPushButton::clicked, this, &ListeDimesOfrandes::_ouvrirSaisie);
    core::ui::keepClearOfSnackbars({m_imprimer, m_ajouter});

    // Gives the labels and fields their first texts before any reply, from the default totals and
    // the empty bounds.
    render();
    // Queued, so the church is read and the request sent from the event loop once the constructor
    // has returned. Qt drops the queued call if the page is destroyed first.
    QMetaObject::invokeMethod(this, &ListeDimesOfrandes::_recupererEgliseLocaleEtChargerListe,
                              Qt::QueuedConnection);
}

// Creates the card and stores its three amount labels in members, with empty texts. It has to run
// before render(), which writes to all three.
QWidget* ListeDimesOfrandes::buildTotalsCard()
{
    auto* card = new core::ui::ElevatedCard(core::ui::CardLook{}, 0, this);
    card->setObjectName(QStringLiteral("totalsCard"));
    card->setCardInsets({4, 2, 4, 6});
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 12, 18, 12);
    column->setSpacing(6);
    column->addWidget(plainLabel(QStringLiteral("Récapitulatif des Totaux"),
                                 theme::font(theme::kPoppins, 17, QFont::Bold), theme::kBlueDeep, card));
    // Adds one row, the label at the left and the amount pushed to the right by the stretch, and
    // returns the amount's label for the caller to keep. It captures locals by reference, so it
    // must not outlive this call.
    const auto totalRow = [&](const QString& label, const QColor& colour, int labelSize, int amountSize,
                              const QString& name) {
        auto* row = new QHBoxLayout;
        row->addWidget(
            plainLabel(label, theme::font(theme::kPoppins, labelSize, QFont::Bold), theme::kGrey800, card));
        row->addStretch(1);
        QLabel* amount =
            plainLabel(QString(), theme::font(theme::kPoppins, amountSize, QFont::Bold), colour, card);
        amount->setObjectName(name);
        row->addWidget(amount);
        column->addLayout(row);
        return amount;
    };
    m_totalDimesLabel =
        totalRow(QStringLiteral("Total Dîmes :"), theme::kGreen, 16, 18, QStringLiteral("totalDimes"));
    m_totalOffrandesLabel = totalRow(QStringLiteral("Total Offrandes :"), theme::kOrange600, 16, 18,
                                     QStringLiteral("totalOffrandes"));
    m_totalGeneralLabel =
        totalRow(QStringLiteral("Total Général :"), theme::kBlueDark, 18, 20, QStringLiteral("totalGeneral"));
    return card;
}

// Gives an empty result a way out: the button drops both bounds and loads again through
// _resetFilters.
QWidget* ListeDimesOfrandes::buildEmptyView()
{
    auto* reset = financeButton(QStringLiteral("Réinitialiser les filtres"), QStringLiteral("refresh"),
                                theme::kBlueDark, this);
    reset->setObjectName(QStringLiteral("resetFiltersButton"));
    connect(reset, &QPushButton::clicked, this, &ListeDimesOfrandes::_resetFilters);
    core::ui::EmptyStateLook look;
    look.icon = QStringLiteral("info_outline");
    look.iconSize = 64;
    look.iconColor = theme::kBlueGrey300;
    look.font = theme::font(theme::kPoppins, 16);
    look.textColor = theme::kSecondaryText;
    return core::ui::emptyStateView(look, QStringLiteral("Aucune donnée trouvée pour les filtres actuels."),
                                    reset, this);
}

// Copies the state to the widgets and asks the backend for nothing. The general total is not
// stored but added here, so it can't drift from its parts: 15000 of tithes and 5000 of offerings
// show as 20000.
void ListeDimesOfrandes::render()
{
    m_totalDimesLabel->setText(currencyAmount(m_totalDimes, QStringLiteral("F"), u' '));
    m_totalOffrandesLabel->setText(currencyAmount(m_totalOffrandes, QStringLiteral("F"), u' '));
    m_totalGeneralLabel->setText(currencyAmount(m_totalDimes + m_totalOffrandes, QStringLiteral("F"), u' '));
    m_duField->setText(m_du ? core::format::wireDate(*m_du) : QString());
    m_auField->setText(m_au ? core::format::wireDate(*m_au) : QString());
    // Only the first read of the church shows the loading view: a reload keeps the rows in sight.
    m_list.show(m_view, !m_list.churchRead());
}

// Stores the bound and renders before loading, so the field shows the new day while the reply is
// awaited. The other bound is sent along unchanged.
void ListeDimesOfrandes::setDu(const std::optional<QDate>& day)
{
    m_du = day;
    render();
    _chargerListeDimesOffrandes(m_du, m_au);
}

// The upper bound's counterpart of setDu: an empty value lifts the bound, and picking the same day
// again still sends a new request.
void ListeDimesOfrandes::setAu(const std::optional<QDate>& day)
{
    m_au = day;
    render();
    _chargerListeDimesOffrandes(m_du, m_au);
}

// Reads the church again, then loads with the current bounds. The first load, the header's
// refresh, the retry and the closed entry dialog come here; a changed bound goes straight to the
// load and uses the church already held.
void ListeDimesOfrandes::_recupererEgliseLocaleEtChargerListe()
{
    m_list.readChurch();
    core::diag(QStringLiteral("Église locale: ") + m_list.church().value_or(QStringLiteral("null")));
    _chargerListeDimesOffrandes(m_du, m_au);
}

// The single way to fill the list. It ends in one of four ways: no usable church, a reply
// overtaken by a newer load, a success or a failure. In all but the overtaken case the rows,
// totals and error message are brought into line before render().
void ListeDimesOfrandes::_chargerListeDimesOffrandes(const std::optional<QDate>& du,
                                                     const std::optional<QDate>& au)
{
    // Marks this load as the latest. If the user sets Du and then Au at once, the reply to the
    // first request fails the finish() test below and is dropped, even when it arrives last.
    const quint64 ticket = m_list.request().start();
    if (!m_list.hasUsableChurch()) {
        // Nothing is asked for no church: the page says so instead of waiting for ever.
        m_list.request().finish(ticket);
        // Emptied before _calculerTotal(), which sums whatever rows are there: the totals fall
        // back to their starting value with the list.
        m_list.clearRows();
        _calculerTotal();
        m_list.setErrorMessage(kDimesMissingChurch);
        render();
        return;
    }
    // The church is dereferenced here, which is only allowed after the hasUsableChurch() test
    // above.
    dimes::listDimesOffrandes(
        *m_list.church(), du, au, this, [this, ticket](const core::Outcome<QList<DimeOffrande>>& outcome) {
            // A newer load has started since: its reply is the one to show.
            if (!m_list.request().finish(ticket))
                return;
            if (outcome) {
                // An empty list is a success as well: the rows and totals are replaced by nothing,
                // and no error is set.
                m_list.setRows(outcome.value());
                // Clears the text of an earlier failed load, which would otherwise stay beside the
                // new rows.
                m_list.setErrorMessage(QString());
                _calculerTotal();
                render();
                return;
            }
            const core::Problem& problem = outcome.problem();
            // Static, so that the lambda under .otherwise can return it without a capture.
            static const QString offline =
                QStringLiteral("Erreur réseau. Veuillez vérifier votre connexion.");
            // A problem with an HTTP status is worded with that status; the ones that reach
            // .otherwise get the connection text.
            static const core::FailureTexts texts{
                .general = offline,
                .messageForm = core::MessageForm::TextOnly,
                .status =
                    [](const core::Problem& p) {
                        return QStringLiteral("Erreur: ") + p.statusText() +
                               QStringLiteral(". Impossible de charger les données.");
                    },
                .otherwise = [](const core::Problem&) { return offline; },
            };
            core::diag(QStringLiteral("Erreur lors du chargement: ") + core::problemCause(problem));
            // Stored first and read back for the snackbar, so the page and the snackbar say the
            // same thing.
            m_list.setErrorMessage(texts.text(problem));
            core::ui::showSnackbar(this, core::ui::failureSnackbar(m_list.errorMessage()));
            // A failure drops the rows that stayed in sight during the reload, and the totals with
            // them, so no sum stands beside the error.
            m_list.clearRows();
            _calculerTotal();
            render();
        });
}

// Sums the rows from scratch, so calling it twice does no harm: entries of 1000 and 200, then 500
// and 0, give 1500 of tithes and 200 of offerings. It has to be called after each change of the
// rows, before render().
void ListeDimesOfrandes::_calculerTotal()
{
    m_totalDimes = Money();
    m_totalOffrandes = Money();
    for (const DimeOffrande& entry : m_list.rows()) {
        m_totalDimes += entry.dimes;
        m_totalOffrandes += entry.offrandes;
    }
}

void ListeDimesOfrandes::_resetFilters()
{
    // The fields are emptied with the bounds they stop applying, so that no later reload brings them back.
    m_du.reset();
    // Both bounds are dropped before the one load below; going through setDu and setAu would send
    // two requests, the first with a half-cleared range.
    m_au.reset();
    render();
    _chargerListeDimesOffrandes(std::nullopt, std::nullopt);
}

// Asks before deleting the entry at a row. Nothing is asked for a row outside the list or an entry
// without an id, and the question repeats the date and both amounts so that the user can recognise
// the entry.
void ListeDimesOfrandes::_confirmerSuppression(int row)
{
    // The range is tested first, because at() must not be called with an index outside the list.
    if (row < 0 || row >= m_list.rows().size() || !m_list.rows().at(row).ID_DIMES_OFFRANDES)
        return;
    const DimeOffrande entry = m_list.rows().at(row);
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .titleFont = theme::font(theme::kPoppins, 20, QFont::Bold),
        .titleColor = theme::kBlueDeep,
        .message = QStringLiteral("Êtes-vous sûr de vouloir supprimer l'enregistrement du ") +
                   dimeDateText(entry) + QStringLiteral(" ?"),
        .messageFont = theme::font(theme::kPoppins, 15),
        .lines = {{QStringLiteral("Dîmes: ") + currencyAmount(entry.dimes, QStringLiteral("FCFA"), u' '),
                   theme::font(theme::kPoppins, 15, QFont::Bold), theme::kGreen},
                  {QStringLiteral("Offrandes: ") +
                       currencyAmount(entry.offrandes, QStringLiteral("FCFA"), u' '),
                   theme::font(theme::kPoppins, 15, QFont::Bold), theme::kOrange600}},
        .radius = 16,
        .width = 440,
        .barrierDismissible = false,
    });
    // The confirmed action keeps the id, not the row: if a load replaces the rows while the
    // question is open, the same row number may stand for another entry.
    const qint64 id = *entry.ID_DIMES_OFFRANDES;
    IncomeLoad::confirmThenDelete(
        this, alert, [this, id](const core::ui::CloseConfirmation& close) { _supprimerDonnee(id, close); });
}

// Sends the deletion and hands `close` over with the handlers for each result. The row is not
// taken out locally: the list and its totals change only through the load that follows.
void ListeDimesOfrandes::_supprimerDonnee(qint64 id, const core::ui::CloseConfirmation& close)
{
    dimes::deleteDimeOffrande(
        id, this,
        core::ui::closeAndReport<shared::ActionReply>(
            close,
            {
                .succeeded =
                    [this](const shared::ActionReply&) {
                        core::ui::showSnackbar(
                            this, core::ui::successSnackbar(QStringLiteral("Donnée supprimée avec succès")));
                        // Reads the bounds when the reply arrives, so a filter changed in the
                        // meantime is respected.
                        _chargerListeDimesOffrandes(m_du, m_au);
                    },
                .failureText =
                    [](const core::Problem& problem) {
                        static const core::FailureTexts texts{
                            .general = QStringLiteral("Une erreur inconnue s'est produite"),
                            .refusalLeadIn = QStringLiteral("Erreur lors de la suppression: "),
                            .status =
                                [](const core::Problem& p) {
                                    return QStringLiteral("Erreur de connexion au serveur: ") +
                                           p.statusText();
                                },
                            .otherwise =
                                [](const core::Problem&) {
                                    return QStringLiteral("Une erreur s'est produite lors de la suppression");
                                },
                        };
                        // Worked out once, so that the diagnostic and the text shown to the user
                        // agree.
                        const QString text = texts.text(problem);
                        core::diag(QStringLiteral("Erreur lors de la suppression: ") + text);
                        return text;
                    },
                .sayFailure =
                    [this](const QString& text, const core::Problem&) {
                        core::ui::showSnackbar(this, core::ui::failureSnackbar(text));
                    },
                .reload = [this] { _chargerListeDimesOffrandes(m_du, m_au); },
            }));
}

// Builds the entry form in a frame with a coloured title band and a cancel button, then shows it
// over the page. The page takes no result from the form; it simply reads its list again on
// closing.
void ListeDimesOfrandes::_ouvrirSaisie()
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("saisieDimesDialog"));
    frame->setFixedWidth(480);
    // The id selector keeps the background and the rounded corners on the frame itself, away from
    // the widgets inside it.
    frame->setStyleSheet(QStringLiteral("#saisieDimesDialog { background: %1; border-radius: 16px; }")
                             .arg(theme::kBlueWash.name()));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(0);
    auto* band = new QWidget(frame);
    band->setObjectName(QStringLiteral("saisieDimesBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    // The band repeats the frame's 16 pixel radius on its two top corners; square ones would cover
    // the frame's rounding.
    band->setStyleSheet(
        QStringLiteral("#saisieDimesBand { border-top-left-radius: 16px; border-top-right-radius: 16px;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1,"
                       " stop:1 %2); }")
            .arg(theme::kBlueDeep.name(), theme::kBlueDark.name()));
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(18, 14, 18, 14);
    auto* icon = new QLabel(band);
    // Drawn for the screen's pixel ratio, so the icon stays sharp on a scaled display.
    icon->setPixmap(theme::iconPixmap(QStringLiteral("handshake"), 26, Qt::white, devicePixelRatioF()));
    bandRow->addWidget(icon);
    bandRow->addWidget(plainLabel(QStringLiteral("Saisie Dîmes et Offrandes"),
                                  theme::font(theme::kPoppins, 18, QFont::Bold), Qt::white, band),
                       1);
    column->addWidget(band);
    column->addWidget(new EnregistrementDimesOffrandesContent(frame));
    auto* annuler = core::ui::makeTextButton(QStringLiteral("Annuler"), theme::font(theme::kPoppins, 15),
                                             theme::kBlueDark, frame);
    annuler->setObjectName(QStringLiteral("annulerButton"));
    column->addWidget(annuler, 0, Qt::AlignRight);
    // The page may be gone when the dialog closes; the guarded pointer is then null and the reload
    // is skipped.
    QPointer<ListeDimesOfrandes> self(this);
    core::ui::OverlayDialog* dialog =
        core::ui::OverlayDialog::show(this, frame, {}, [self](const std::optional<QVariant>&) {
            // However the dialog closes, the list is read again with the current dates.
            if (self)
                self->_recupererEgliseLocaleEtChargerListe();
        });
    // Connected after show(), which supplies the dialog, and with the dialog as context, so the
    // connection ends with it. Cancelling takes the same closing path as any other, reload
    // included.
    connect(annuler, &QPushButton::clicked, dialog, [dialog] { dialog->finish(); });
}

void ListeDimesOfrandes::_genererRapportPDF()
{
    // A failed load empties the records: never old rows, never a total of 0 for data that did not load.
    // A reload keeps the rows it replaces in sight, and they print.
    if (!m_list.hasPrintableRows()) {
        core::ui::showSnackbar(this, core::ui::warningSnackbar(QStringLiteral("Aucune donnée à imprimer.")));
        return;
    }
    // Captures the page and not its data: the report is made from the church, bounds, rows and
    // totals held when this is called.
    const auto print = [this](core::Printer::Done done) {
        printDimesOffrandesReport(this,
                                  makeDimesOffrandesReport(m_list.church(), m_du, m_au, m_list.rows(),
                                                           m_totalDimes, m_totalOffrandes),
                                  std::move(done));
    };
    // Only a failure is reported here, with its reason; the other outcomes leave the page silent.
    m_list.printOnce(this, print, [this](core::Printer::Outcome outcome, const QString& why) {
        if (outcome == core::Printer::Outcome::Failed)
            core::ui::showSnackbar(
                this,
                core::ui::failureSnackbar(QStringLiteral("Erreur lors de l'impression du rapport: ") + why));
    });
}

// Fills the whole page, which shows through the transparent scroll area.
void ListeDimesOfrandes::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::kBlueWash);
}

// The floating buttons are in no layout, so each resize has to place them again.
void ListeDimesOfrandes::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFloatingButtons();
}

// Stacks the buttons in the bottom right corner, 24 pixels from the edges and 12 apart. On a page
// of 800 by 600 with both buttons 140 by 44, the add button goes to (636, 532) and the print
// button to (636, 476); the failure text then keeps 600 - 476 = 124 pixels free.
void ListeDimesOfrandes::placeFloatingButtons()
{
    // Sized first, since the positions below are worked out from each button's width and height.
    for (QPushButton* button : {m_imprimer, m_ajouter})
        button->adjustSize();
    const int right = width() - 24;
    m_ajouter->move(right - m_ajouter->width(), height() - 24 - m_ajouter->height());
    m_imprimer->move(right - m_imprimer->width(), m_ajouter->y() - 12 - m_imprimer->height());
    // Raised above the scroll area, a sibling that covers the same place.
    m_imprimer->raise();
    m_ajouter->raise();
    // A failure's text keeps above the buttons.
    m_view->setFailureTrailingSpace(height() - m_imprimer->y());
}

} // namespace finances
