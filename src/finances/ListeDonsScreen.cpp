/*
 * Lists the donations of one church with a date range, a total, and buttons to add, delete and
 * print. Loads go through _chargerListeDons, which first empties the page, takes a ticket and asks
 * the backend; a current reply fills m_list and m_total, and a failure goes through failLoad().
 * The total is the one the backend sends, not a sum made here. render() copies the bounds, total
 * and list state to the widgets, so it has to follow changes to them. The church must have been
 * read before a load can start.
 */
#include "finances/ListeDonsScreen.h"

#include "finances/DonsApi.h"
#include "finances/DonsReport.h"
#include "finances/FinanceKit.h"
#include "finances/SaisieDonsScreen.h"

#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/LeadWrapLayout.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/RecyclingList.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace finances {

namespace theme = core::theme;
using core::format::currencyAmount;
using core::format::Money;
using core::ui::plainLabel;

namespace {

// For a church that can't be read at the start or on a refresh; _chargerListeDons has a text of
// its own for the same lack.
const QString kDonsNoChurch =
    QStringLiteral("L'identifiant de l'église locale n'a pas été trouvé. Lancez l'application principale.");

// The common font of the card's lower lines, where only the weight varies.
QFont donCardFont(int weight = QFont::Normal)
{
    return theme::font(theme::kPoppins, 14, weight);
}

// A donation's texts as its card shows them, and as its delete's question names it.
QString donDateText(const Don& don)
{
    return don.dateDon ? core::format::frenchLongDate(*don.dateDon) : QStringLiteral("Date inconnue");
}

// A donation without a value is shown with a default amount, so the text is never left blank.
QString donAmountText(const Don& don)
{
    return currencyAmount(don.valeur.value_or(Money()), QStringLiteral("FCFA"), u' ');
}

// The fallback stands in for an absent nature only; an empty one is shown as it is.
QString donNatureText(const Don& don)
{
    return QStringLiteral("Nature: ") + don.nature.value_or(QStringLiteral("Non spécifiée"));
}

// Treats an absent donor and an empty one alike. The card and the delete question rely on it
// before they dereference donateur.
bool hasDonor(const Don& don)
{
    return don.donateur && !don.donateur->isEmpty();
}

// One donation's card: date and amount, a divider, nature, donor and comment, the delete button.
class DonCard : public core::ui::ElevatedCard {
public:
    // Creates the widgets with empty texts. The callback receives the card, since the card keeps
    // neither the donation nor its row.
    DonCard(std::function<void(DonCard*)> onDelete, QWidget* parent)
        : core::ui::ElevatedCard(core::ui::CardLook{}, 0, parent)
    {
        setObjectName(QStringLiteral("donCard"));
        setCardInsets({4, 2, 4, 6});
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 8, 10, 4);
        column->setSpacing(2);
        auto* top = new QHBoxLayout;
        m_date =
            plainLabel(QString(), theme::font(theme::kPoppins, 15, QFont::Bold), theme::kIndigo900, this);
        m_date->setObjectName(QStringLiteral("donDate"));
        top->addWidget(m_date, 1);
        m_valeur =
            plainLabel(QString(), theme::font(theme::kPoppins, 15, QFont::Bold), theme::kGreen800, this);
        m_valeur->setObjectName(QStringLiteral("donValeur"));
        top->addWidget(m_valeur);
        column->addLayout(top);
        column->addWidget(financeDivider(this));
        // The nature and the donor on one line each, ended with "…" when longer than the card is wide.
        m_nature = core::ui::elidedLabel(QString(), donCardFont(QFont::Bold), theme::kGrey900, this);
        iconLine(column, QStringLiteral("category"), theme::kGrey900, m_nature, QStringLiteral("donNature"));
        m_donateur = core::ui::elidedLabel(QString(), donCardFont(), theme::kSecondaryText, this);
        iconLine(column, QStringLiteral("person"), theme::kSecondaryText, m_donateur,
                 QStringLiteral("donDonateur"));
        // A long comment wraps, as every long card value.
        m_commentaire = core::ui::wrappingLabel(QString(), donCardFont(), theme::kSecondaryText, this);
        // Takes the only stretch among the lines, so spare height goes to the comment and the
        // delete button stays at the bottom.
        iconLine(column, QStringLiteral("comment"), theme::kSecondaryText, m_commentaire,
                 QStringLiteral("donCommentaire"), 1);
        m_delete = core::ui::roundIconButton(QStringLiteral("delete"), theme::kRed,
                                             QStringLiteral("Supprimer ce don"), this);
        m_delete->setObjectName(QStringLiteral("deleteButton"));
        m_delete->setAccessibleName(QStringLiteral("Supprimer ce don"));
        // Keeps its own copy of onDelete, since the constructor's parameter no longer exists at
        // the click.
        connect(m_delete, &QToolButton::clicked, this, [this, onDelete] { onDelete(this); });
        column->addWidget(m_delete, 0, Qt::AlignRight);
    }

    // Sets each text and each visibility on every call, in both directions, so that a card bound
    // again shows no donor, comment or button state of an earlier donation.
    void bind(const Don& don)
    {
        m_date->setText(donDateText(don));
        m_valeur->setText(donAmountText(don));
        m_nature->setFullText(donNatureText(don));
        const bool named = hasDonor(don);
        // The parent is the line built by iconLine, so hiding it takes the icon away with the text
        // and leaves no gap with a lone symbol.
        m_donateur->parentWidget()->setVisible(named);
        m_donateur->setFullText(named ? QStringLiteral("Donateur: ") + *don.donateur : QString());
        // An empty comment counts as none. The test also guards the dereference two lines down.
        const bool hasComment = don.commentaire && !don.commentaire->isEmpty();
        m_commentaire->parentWidget()->setVisible(hasComment);
        m_commentaire->setText(hasComment ? QStringLiteral("Commentaire: ") + *don.commentaire : QString());
        // Told apart from the other cards' deletes by the gift it deletes.
        m_delete->setAccessibleDescription(m_valeur->text() + QStringLiteral(", ") + m_date->text() +
                                           (named ? QStringLiteral(", ") + *don.donateur : QString()));
        // A donation the backend gave no id cannot be deleted.
        m_delete->setVisible(don.id.has_value());
    }

private:
    // A line of the card: its icon in `colour`, then `text`, which the line takes as its child.
    void iconLine(QVBoxLayout* column, const QString& icon, const QColor& colour, QLabel* text,
                  const QString& name, int stretch = 0)
    {
        auto* line = new QWidget(this);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* glyph = new QLabel(line);
        // Made for the screen's pixel ratio, to stay sharp on a scaled display.
        glyph->setPixmap(theme::iconPixmap(icon, 18, colour, devicePixelRatioF()));
        row->addWidget(glyph, 0, Qt::AlignTop);
        // bind() reaches the line through the text's parent, so the text must be a direct child of
        // it; a wrapper in between would leave the icon visible.
        text->setParent(line);
        text->setObjectName(name);
        row->addWidget(text, 1);
        column->addWidget(line, stretch, Qt::AlignTop);
    }

    QLabel* m_date = nullptr;
    QLabel* m_valeur = nullptr;
    core::ui::ElidedLabel* m_nature = nullptr;
    core::ui::ElidedLabel* m_donateur = nullptr;
    QLabel* m_commentaire = nullptr;
    QToolButton* m_delete = nullptr;
};

} // namespace

// Builds the header, toolbar, total banner, list and bottom bar, then renders and queues the first
// load. The total label, both date fields, the cards and the view have to exist before render()
// uses them.
ListeDonsScreen::ListeDonsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeDonsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_header =
        new FinanceHeader(QStringLiteral("Liste des Dons"), theme::kIndigo900, theme::kIndigo600, 96, this);
    // The header's refresh goes to _refresh, which drops the date range as well; the view's retry,
    // connected further down, keeps it.
    connect(m_header, &FinanceHeader::refreshRequested, this, &ListeDonsScreen::_refresh);
    column->addWidget(m_header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 0, 16, 0);
    body->setSpacing(10);
    auto* toolbar = new core::ui::ElevatedCard(core::ui::CardLook{}, 0, this);
    toolbar->setCardInsets({4, 2, 4, 6});
    // The date fields and the buttons share a row while it is wide enough; otherwise the buttons take
    // a line of their own under the fields, still at the right end, rather than covering them.
    auto* tools = new core::ui::LeadWrapLayout(toolbar);
    tools->setContentsMargins(14, 8, 14, 10);
    tools->setSpacing(12);
    auto* dates = new QWidget(toolbar);
    auto* dateRow = new QHBoxLayout(dates);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(12);
    m_debutField =
        new FinanceField(QStringLiteral("Début"), QStringLiteral("calendar_today"), theme::kIndigo900, dates);
    m_debutField->setObjectName(QStringLiteral("debutField"));
    m_debutField->setFixedWidth(190);
    m_debutField->setIconAtEnd();
    // A function is given rather than fixed options, so the bound and today's date are read each
    // time it is called. With no bound chosen it passes the day 30 days back: on 31 March that is
    // 1 March. The limits are 1 January 2020 and today.
    connect(m_debutField->makeDateField([this] {
        return financeDateOptions(theme::kIndigo900, m_dateDebut.value_or(QDate::currentDate().addDays(-30)),
                                  QDate(2020, 1, 1), QDate::currentDate());
    }),
            &core::ui::DateField::picked, this, &ListeDonsScreen::setDateDebut);
    dateRow->addWidget(m_debutField);
    m_finField =
        new FinanceField(QStringLiteral("Fin"), QStringLiteral("calendar_today"), theme::kIndigo900, dates);
    m_finField->setObjectName(QStringLiteral("finField"));
    m_finField->setFixedWidth(190);
    m_finField->setIconAtEnd();
    // As for the start field, but with today as the day passed when no bound is chosen.
    connect(m_finField->makeDateField([this] {
        return financeDateOptions(theme::kIndigo900, m_dateFin.value_or(QDate::currentDate()),
                                  QDate(2020, 1, 1), QDate::currentDate());
    }),
            &core::ui::DateField::picked, this, &ListeDonsScreen::setDateFin);
    dateRow->addWidget(m_finField);
    tools->addWidget(dates);
    // The buttons sit at the bottom right of their room, level with the fields' boxes.
    auto* actions = new QWidget(toolbar);
    auto* actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    // The stretch above the row pushes the buttons down, and the one inside the row pushes them to
    // the right.
    actionColumn->addStretch(1);
    auto* actionRow = new QHBoxLayout;
    actionRow->setSpacing(12);
    actionRow->addStretch(1);
    QPushButton* imprimer =
        financeButton(QStringLiteral("Imprimer"), QStringLiteral("print"), theme::kIndigo900, actions);
    imprimer->setObjectName(QStringLiteral("imprimerButton"));
    connect(imprimer, &QPushButton::clicked, this, &ListeDonsScreen::_imprimerListeDons);
    actionRow->addWidget(imprimer);
    QPushButton* ajouter =
        financeButton(QStringLiteral("Ajouter"), QStringLiteral("add"), theme::kGreen, actions);
    ajouter->setObjectName(QStringLiteral("ajouterButton"));
    connect(ajouter, &QPushButton::clicked, this, &ListeDonsScreen::_navigateToAddDonScreen);
    actionRow->addWidget(ajouter);
    actionColumn->addLayout(actionRow);
    tools->addWidget(actions, 1);
    body->addWidget(toolbar);

    auto* banner = new QWidget(this);
    // Kept in a member so that it can be handed to the load view once that exists.
    m_totalBanner = banner;
    banner->setObjectName(QStringLiteral("totalBanner"));
    banner->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the background and rounding to the banner, leaving its icon and label
    // alone.
    banner->setStyleSheet(
        theme::sheet(QStringLiteral("#totalBanner { background: $indigo50; border-radius: 12px; }")));
    auto* bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(16, 10, 16, 10);
    auto* money = new QLabel(banner);
    money->setPixmap(
        theme::iconPixmap(QStringLiteral("payments"), 26, theme::kGreen800, devicePixelRatioF()));
    bannerRow->addWidget(money);
    m_totalLabel =
        plainLabel(QString(), theme::font(theme::kPoppins, 18, QFont::Bold), theme::kIndigo900, banner);
    m_totalLabel->setObjectName(QStringLiteral("totalLabel"));
    bannerRow->addWidget(m_totalLabel, 1);
    body->addWidget(banner);

    m_view = financeLoadView(theme::kIndigo900, QStringLiteral("donsContent"), this);
    connect(m_view, &core::ui::LoadView::retryRequested, this,
            &ListeDonsScreen::_recupererEgliseLocaleEtChargerDons);
    // makeCards() has to come before the use of m_list.cards() below. The row it passes back is a
    // position in the current rows, which _supprimerDon checks.
    m_view->setContent(m_list.makeCards<DonCard>(this, QStringLiteral("donsCards"),
                                                 [this](int row) { _supprimerDon(row); }));
    m_list.cards()->setAccessibleName(QStringLiteral("Liste des dons"));
    core::ui::EmptyStateLook emptyLook;
    emptyLook.icon = QStringLiteral("inbox");
    emptyLook.iconSize = 72;
    emptyLook.font = theme::font(theme::kPoppins, 16);
    emptyLook.textColor = theme::kSecondaryText;
    // No button is given for the empty state: the date fields and the add button are in view above
    // it.
    m_view->setEmpty(core::ui::emptyStateView(
        emptyLook, QStringLiteral("Aucun don trouvé avec ces critères."), nullptr, this));
    m_view->addSummary(m_totalBanner);
    body->addWidget(m_view, 1);
    column->addLayout(body, 1);

    auto* bottom =
        plainLabel(QStringLiteral("TAVIRO"), theme::font(theme::kPoppins, 14, QFont::Bold), Qt::white, this);
    bottom->setObjectName(QStringLiteral("bottomBar"));
    bottom->setAlignment(Qt::AlignCenter);
    bottom->setFixedHeight(40);
    bottom->setStyleSheet(QStringLiteral("background: %1; color: white;").arg(theme::kIndigo900.name()));
    column->addWidget(bottom);

    render();
    // Queued so that the load starts from the event loop after construction; a missing church then
    // raises its snackbar on a finished page. Qt discards the call if the page is destroyed before
    // it runs.
    QMetaObject::invokeMethod(this, &ListeDonsScreen::_recupererEgliseLocaleEtChargerDons,
                              Qt::QueuedConnection);
}

// Brings the widgets into line with the state and starts no load, so it can be called at any point
// once the constructor has built them.
void ListeDonsScreen::render()
{
    m_totalLabel->setText(QStringLiteral("Montant Total: ") +
                          currencyAmount(m_total, QStringLiteral("FCFA"), u' '));
    m_debutField->setText(m_dateDebut ? core::format::wireDate(*m_dateDebut) : QString());
    m_finField->setText(m_dateFin ? core::format::wireDate(*m_dateFin) : QString());
    // The loading view is asked for during every load, not just the first: _chargerListeDons
    // empties the rows when it starts, and there is nothing to keep in sight.
    m_list.show(m_view, !m_list.churchRead() || m_list.isLoading());
}

void ListeDonsScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::kGrey100);
}

// The neutral message of this page, used for successes, failures and empty results alike; only
// printing uses coloured ones.
void ListeDonsScreen::_showSnackBar(const QString& message)
{
    core::ui::showSnackbar(this, core::ui::plainSnackbar(message, theme::kCharcoal));
}

// Reads the church again before loading with the current bounds. Changes of a bound skip this and
// rely on the church already held.
void ListeDonsScreen::_recupererEgliseLocaleEtChargerDons()
{
    m_list.readChurch();
    if (m_list.hasUsableChurch()) {
        _chargerListeDons(m_dateDebut, m_dateFin);
        return;
    }
    // A request still under way belongs to a church that is no longer usable; cancelled, it can't
    // put its rows over the error set next.
    m_list.request().cancel();
    failLoad(kDonsNoChurch);
}

// The common end of a load that gave nothing: it tells the user, empties the rows and the total,
// and keeps the message in the list. render() comes last so that it shows all of this at once.
void ListeDonsScreen::failLoad(const QString& message)
{
    _showSnackBar(message);
    m_list.clearRows();
    m_total = Money();
    m_list.setErrorMessage(message);
    render();
}

// Empties the page, then asks for the donations between two optional bounds, an empty one leaving
// that side open. Rows of the old range are never shown under the new dates, and printing has no
// old data to take up while the reply is awaited.
void ListeDonsScreen::_chargerListeDons(const std::optional<QDate>& dateDebut,
                                        const std::optional<QDate>& dateFin)
{
    // Identifies this load. When a second date is picked before the first reply, the older ticket
    // fails the finish() test below and its reply changes nothing.
    const quint64 ticket = m_list.request().start();
    m_list.clearRows();
    m_total = Money();
    m_list.setErrorMessage(QString());
    if (!m_list.hasUsableChurch()) {
        // The ticket is closed before failLoad() renders, because render() shows the loading view
        // for as long as the list counts as loading.
        m_list.request().finish(ticket);
        failLoad(QStringLiteral("Impossible de charger les dons: nom d'église manquant."));
        return;
    }
    // Shows the emptied page before the request goes out.
    render();
    dons::listDons(
        *m_list.church(), dateDebut, dateFin, this,
        [this, ticket](const core::Outcome<dons::DonsPage>& outcome) {
            // A newer load has started since: its reply is the one to show.
            if (!m_list.request().finish(ticket))
                return;
            if (outcome) {
                m_list.setRows(outcome.value().dons);
                // Taken from the reply and not added up from the rows, so it has to be set
                // together with them.
                m_total = outcome.value().total;
                render();
                // No match is a success: the error message stays empty, and the user is told by a
                // snackbar as well as by the empty view.
                if (m_list.rows().isEmpty())
                    _showSnackBar(QStringLiteral("Aucun don trouvé pour les critères sélectionnés."));
                return;
            }
            // Words each kind of problem apart: transport, HTTP status, unreadable JSON and an
            // unexpected shape. It is built once and kept for later failures.
            static const core::FailureTexts texts{
                .general = QStringLiteral("Erreur lors du chargement des dons."),
                .messageForm = core::MessageForm::TextOnly,
                .transport =
                    [](const core::Problem&) {
                        return QStringLiteral(
                            "Impossible de communiquer avec le serveur. Vérifiez votre connexion.");
                    },
                .status =
                    [](const core::Problem& p) {
                        return QStringLiteral("Erreur de connexion au serveur: Code ") + p.statusText();
                    },
                .notJson =
                    [](const core::Problem& p) {
                        // An empty body and a body that doesn't parse are both not JSON; the first
                        // is worded as missing data, the second as an invalid reply.
                        return p.body.isEmpty()
                                   ? QStringLiteral("Réponse vide du serveur. Pas de données de dons.")
                                   : QStringLiteral(
                                         "Erreur: La réponse du serveur n'est pas un JSON valide.");
                    },
                .shape =
                    [](const core::Problem& p) {
                        // Two shape faults have their own text; Other leaves the switch for the
                        // general one after it. With no default case, a compiler that checks enum
                        // switches can point out a value added later.
                        switch (p.shapeFault) {
                        case core::ShapeFault::AnswerNotAnObject:
                            return QStringLiteral("Erreur: Réponse du serveur mal formée.");
                        case core::ShapeFault::ListNotAList:
                            return QStringLiteral("Erreur: Format de données des dons inattendu.");
                        case core::ShapeFault::Other:
                            break;
                        }
                        return QStringLiteral("Erreur lors du traitement des données du serveur");
                    },
            };
            failLoad(texts.text(outcome.problem()));
        });
}

// Loads with the bounds held now. Date changes, deletions and the entry form all come back through
// here.
void ListeDonsScreen::_appliquerFiltre()
{
    _chargerListeDons(m_dateDebut, m_dateFin);
}

void ListeDonsScreen::setDateDebut(const QDate& day)
{
    // The same day again starts no load. An empty bound equals no day, so a first pick always
    // passes.
    if (m_dateDebut == day)
        return;
    // Stored and rendered before the load, so that the request carries the new day and the field
    // already shows it.
    m_dateDebut = day;
    render();
    _appliquerFiltre();
}

// Works as setDateDebut does, for the upper bound; the two are stored independently, and the load
// sends both.
void ListeDonsScreen::setDateFin(const QDate& day)
{
    if (m_dateFin == day)
        return;
    m_dateFin = day;
    render();
    _appliquerFiltre();
}

// Starts over: both bounds are dropped, the fields are emptied, and the church is read again
// before the load.
void ListeDonsScreen::_refresh()
{
    m_dateDebut.reset();
    m_dateFin.reset();
    render();
    _recupererEgliseLocaleEtChargerDons();
}

// Checks the row, then asks before deleting. The question lists amount, date, nature and, when
// known, donor; an undated donation gets "Date inconnue" alone, without the "Date: " lead-in.
void ListeDonsScreen::_supprimerDon(int row)
{
    const QList<Don>& dons = m_list.rows();
    if (row < 0 || row >= dons.size())
        return;
    // The card hides its button for such a donation; this guards the dereference of the id below
    // for any other caller.
    if (!dons.at(row).id) {
        _showSnackBar(QStringLiteral("ID du don introuvable pour la suppression."));
        return;
    }
    const Don& don = dons.at(row);
    // Copied out of the rows: a load can replace them while the question is open, and the
    // confirmed action must still name the same donation. `don` is a reference into them and is
    // used only to build the question.
    const QString id = *don.id;
    // The question names the gift it deletes, as its card shows it: its amount, its date, its nature
    // and its donor.
    QList<core::ui::AlertLine> gift{
        {QStringLiteral("Montant: ") + donAmountText(don), theme::font(theme::kPoppins, 15, QFont::Bold),
         theme::kGreen800},
        {don.dateDon ? QStringLiteral("Date: ") + donDateText(don) : donDateText(don),
         theme::font(theme::kPoppins, 15), theme::kIndigo900},
        {donNatureText(don), theme::font(theme::kPoppins, 15), theme::kGrey900},
    };
    if (hasDonor(don))
        gift.append({QStringLiteral("Donateur: ") + *don.donateur, theme::font(theme::kPoppins, 15),
                     theme::kSecondaryText});
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .titleFont = theme::font(theme::kPoppins, 20, QFont::Bold),
        .message =
            QStringLiteral("Êtes-vous sûr de vouloir supprimer ce don ? Cette action est irréversible."),
        .messageFont = theme::font(theme::kPoppins, 15),
        .lines = gift,
        .radius = 16,
        .width = 440,
    });
    IncomeLoad::confirmThenDelete(
        this, alert, [this, id](const core::ui::CloseConfirmation& close) { _deleteDon(id, close); });
}

// Sends the deletion and passes `close` on with the handlers for each result. The donation leaves
// the list through the load that follows, which also brings the new total.
void ListeDonsScreen::_deleteDon(const QString& id, const core::ui::CloseConfirmation& close)
{
    dons::deleteDon(
        id, this,
        core::ui::closeAndReport<shared::ActionReply>(
            close,
            {
                .succeeded =
                    [this](const shared::ActionReply& reply) {
                        // The backend's own message is preferred, and the fixed text is used only
                        // when there is none.
                        _showSnackBar(reply.message.value_or(QStringLiteral("Don supprimé avec succès.")));
                        // The bounds are read at this moment, so the load follows a range changed
                        // while the deletion was under way.
                        _appliquerFiltre();
                    },
                .failureText =
                    [](const core::Problem& problem) {
                        static const core::FailureTexts texts{
                            .general = QStringLiteral("Échec de la suppression du don."),
                            .status =
                                core::statusWords(QStringLiteral("Erreur serveur lors de la suppression: ")),
                            .otherwise =
                                [](const core::Problem&) {
                                    return QStringLiteral(
                                        "Erreur réseau ou inattendue lors de la suppression.");
                                },
                        };
                        return texts.text(problem);
                    },
                .sayFailure = [this](const QString& text, const core::Problem&) { _showSnackBar(text); },
                .reload = [this] { _appliquerFiltre(); },
            }));
}

// Opens the donation form over the page, sized to the window, and loads again when the form
// reports that something was saved or a write ended uncertain.
void ListeDonsScreen::_navigateToAddDonScreen()
{
    auto* form = new SaisieDonsScreen;
    const QWidget* window = this->window();
    form->setMinimumSize(450, 500);
    // The lower limit of 500 keeps the maximum height from falling under the minimum in a low
    // window.
    form->setMaximumSize(700, std::max(500, int(window->height() * 0.9)));
    // A window of 1000 by 800 gives 700 by 720, since 920 is cut to 700; one of 500 by 500 gives
    // 450 by 500, both values raised to the minimum.
    form->resize(std::clamp(window->width() - 80, 450, 700), std::max(500, int(window->height() * 0.9)));
    // The page may be destroyed while the form is open; the reload then finds a null pointer and
    // does nothing.
    QPointer<ListeDonsScreen> self(this);
    const auto reload = [self] {
        if (self)
            self->_appliquerFiltre();
    };
    core::ui::OverlayDialog::show(this, form, {.reloadAfterUncertainWrite = reload},
                                  [reload](const std::optional<QVariant>& result) {
                                      // A form closed without a result, or with a false one,
                                      // changed nothing, so the list stays as it is.
                                      if (result && result->toBool())
                                          reload();
                                  });
}

void ListeDonsScreen::_imprimerListeDons()
{
    // Refuses when the list has nothing it can print now, which spares the user a report without
    // rows.
    if (!m_list.canPrintNow()) {
        core::ui::showSnackbar(
            this,
            core::ui::floatingSnackbar(
                QStringLiteral("Aucun don à imprimer. Veuillez filtrer ou ajouter des dons."), theme::kRed));
        return;
    }
    // Holds the page rather than the data, so the report takes the bounds, rows and total present
    // when it is made.
    const auto print = [this](core::Printer::Done done) {
        printDonsReport(this, makeDonsReport(m_dateDebut, m_dateFin, m_list.rows(), m_total),
                        std::move(done));
    };
    m_list.printOnce(this, print, [this](core::Printer::Outcome outcome, const QString& why) {
        // A failure is shown with its reason and stops here; every other outcome falls through to
        // the message about the preview.
        if (outcome == core::Printer::Outcome::Failed) {
            core::ui::showSnackbar(
                this, core::ui::floatingSnackbar(
                          QStringLiteral("Erreur lors de l'impression du rapport: ") + why, theme::kRed));
            return;
        }
        core::ui::showSnackbar(
            this, core::ui::floatingSnackbar(
                      QStringLiteral(
                          "Prévisualisation d'impression affichée. Vous pouvez imprimer à partir de là."),
                      theme::kGreen));
    });
}

} // namespace finances
