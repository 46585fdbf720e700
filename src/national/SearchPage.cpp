/*
 * Searches believers or pastors by name and shows the matches as cards, the kind choosing the
 * wording, the colours, the endpoint and the details on a card. Typing and searching only change
 * the shared state, which is the results, the error and the loading flag; refresh() then redraws
 * the page from it. Code that changes one of these must call refresh() afterwards, or the screen
 * keeps showing the former state. A finished search is also announced by a snackbar with the
 * count, the lack of matches or the failure.
 */
#include "national/SearchPage.h"

#include "core/AppContext.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/StaggeredColumn.h"
#include "core/ui/Theme.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

namespace {

// These values are page indexes of the result stack, so they must keep the order in which the
// constructor adds the pages.
enum SearchAreaView { kSearchNothing, kSearchText, kSearchLoading, kSearchList };

// Filled by position in searchWords, so a field added or moved here must be added or moved in both
// lists there.
struct SearchWords {
    QString title;
    QString hint;
    QString noResult;
    // Stands between the count and the quoted query, hence the blanks at both ends: three matches
    // for Kossi read 3 fidèle(s) trouvé(s) pour : "Kossi".
    QString found;
    QString prompt;
    QColor barColour;
    QColor noResultColour;
};

SearchWords searchWords(SearchPage::Kind kind)
{
    if (kind == SearchPage::Kind::Fidele)
        return {QStringLiteral("Rechercher un fidèle"),
                QStringLiteral("Nom ou prénom..."),
                QStringLiteral("Aucun fidèle n'a ce nom dans la base de données."),
                QStringLiteral(" fidèle(s) trouvé(s) pour : "),
                QStringLiteral("Entrez un nom ou un prénom pour rechercher un fidèle."),
                theme::kIndigo,
                theme::kOrange};
    return {QStringLiteral("Rechercher un Pasteur"),
            QStringLiteral("Nom ou prénom du pasteur..."),
            QStringLiteral("Aucun pasteur n'a ce nom dans la base de données."),
            QStringLiteral(" pasteur(s) trouvé(s) pour : "),
            QStringLiteral("Entrez un nom ou un prénom pour rechercher un pasteur."),
            theme::kGreen800,
            theme::kLightGreen};
}

// Shows a snackbar "Clic sur …" when the card is clicked.
class SearchResultCard : public core::ui::ElevatedCard {
public:
    // An empty function is accepted and makes the card ignore clicks, as it does for pastors.
    SearchResultCard(std::function<void()> onClick, QWidget* parent)
        : core::ui::ElevatedCard(core::ui::CardLook(), 6, parent), m_onClick(std::move(onClick))
    {
    }

protected:
    // The position is relative to the card, so pressing on it and letting go outside does not
    // count as a click.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_onClick && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

// Lays out the error line, the search row, the thin progress bar and the result stack, then draws
// the first state. The handlers connected here call refresh(), which uses nearly all of these
// widgets.
SearchPage::SearchPage(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    const SearchWords words = searchWords(kind);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageBar(words.title, words.barColour, false, this);
    if (kind == Kind::Pasteur)
        bar->titleLabel()->setFont(theme::font(theme::kPacifico, 24));
    column->addWidget(bar);

    auto* body = new QWidget(this);
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(16, 16, 16, 16);
    content->setSpacing(12);
    m_error =
        core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 14, QFont::Bold), theme::kRed, body);
    m_error->setObjectName(QStringLiteral("searchError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    content->addWidget(m_error);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_field = new QLineEdit(body);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholderText(words.hint);
    m_field->setAccessibleName(words.hint);
    core::ui::enableClearButton(m_field, QStringLiteral("Effacer la recherche"));
    core::ui::fieldIcon(m_field, theme::icon(QStringLiteral("person_outline"), 20, words.barColour),
                        QLineEdit::LeadingPosition, QStringLiteral("Rechercher"));
    m_field->setMinimumHeight(44);
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 10px; padding: 0 8px; "
                       "font-size: 15px; background: white; }")
            .arg(theme::kGrey400.name()));
    // The two cases clear different things. Typing removes the last error but keeps the cards, so
    // changing Kossi to Koss leaves the matches on screen; emptying the field removes the cards
    // but keeps an error that is showing.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            m_errorMessage.reset();
        else
            m_searchResults.clear();
        refresh();
    });
    // The Return key does not pass through the button, so its busy state cannot hold this back:
    // the flag has to be tested here to keep a second search from starting during the first.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (!m_isLoading)
            _performSearch();
    });
    row->addWidget(m_field, 5);
    // While a search runs the button shows the kit's ring in place of its label and icon.
    core::ui::FilledButtonLook look;
    look.font = theme::font(theme::kPoppins, 14, QFont::Medium);
    look.background = words.barColour;
    look.hover = words.barColour.darker(110);
    look.disabled = theme::kDisabledFill;
    look.radius = 10;
    look.paddingH = 20;
    look.minimumSize = QSize(0, 44);
    look.fullWidth = false;
    look.icon = QStringLiteral("search");
    look.iconSize = 20;
    look.ringDiameter = 20;
    look.ringStroke = 2.5;
    m_button = new core::ui::FilledButton(QStringLiteral("Rechercher"), look, body);
    m_button->setObjectName(QStringLiteral("searchButton"));
    connect(m_button, &QPushButton::clicked, this, &SearchPage::_performSearch);
    row->addWidget(m_button, 2);
    content->addLayout(row);
    m_bar = new QProgressBar(body);
    m_bar->setObjectName(QStringLiteral("searchProgress"));
    // An empty range makes Qt show a moving busy bar, since the progress of a search is not known.
    m_bar->setRange(0, 0);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(4);
    content->addWidget(m_bar);

    m_area = new QStackedWidget(body);
    m_area->setObjectName(QStringLiteral("resultArea"));
    // The blank page, index 0, shown when the error line or the progress bar already tells the
    // state.
    m_area->addWidget(new QWidget(m_area));
    m_areaText =
        core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 15), theme::kSecondaryText, m_area);
    m_areaText->setObjectName(QStringLiteral("resultAreaText"));
    m_areaText->setAlignment(Qt::AlignCenter);
    m_areaText->setWordWrap(true);
    m_area->addWidget(m_areaText);
    auto* ring = new QWidget(m_area);
    auto* ringBox = new QVBoxLayout(ring);
    ringBox->addWidget(new core::ui::CircularProgress(words.barColour, 4, 36, ring), 0, Qt::AlignCenter);
    m_area->addWidget(ring);
    const ScrolledColumn list = scrolledColumn(QStringLiteral("resultCards"), 0, 0, 8, m_area);
    m_cards = list.column;
    m_area->addWidget(list.scroll);
    content->addWidget(m_area, 1);
    column->addWidget(body, 1);
    // Must come last, as it needs the widgets made above. With no result, no error and an empty
    // field, it shows the prompt.
    refresh();
}

// The label keeps its last text while another page is shown, so the current page is tested first
// and the answer is empty unless the text is really in view.
QString SearchPage::areaText() const
{
    return m_area->currentIndex() == kSearchText ? m_areaText->text() : QString();
}

void SearchPage::snack(const QString& message, const QColor& colour, int ms)
{
    core::ui::showSnackbar(this, core::ui::plainSnackbar(message, colour, ms));
}

// Blanks around the name are dropped before the test and the request, so a field of blanks alone
// counts as empty and ends in an error without contacting the server.
void SearchPage::_performSearch()
{
    const QString query = m_field->text().trimmed();
    if (query.isEmpty()) {
        m_errorMessage = QStringLiteral("Veuillez saisir un nom ou un prénom pour la recherche.");
        m_searchResults.clear();
        m_isLoading = false;
        refresh();
        return;
    }
    // The old results and error go before refresh(), because the waiting view needs an empty
    // result list: with cards left over, refresh() would go on showing them during the search.
    m_isLoading = true;
    m_searchResults.clear();
    m_errorMessage.reset();
    refresh();
    // The query is copied so that the snackbar quotes the words that were searched, even if the
    // field has been edited since. Both endpoints share this handler, which lowers the loading
    // flag first so that refresh() draws the finished state.
    const auto done = [this, query](const core::Outcome<QList<SearchResult>>& results) {
        m_isLoading = false;
        const SearchWords words = searchWords(m_kind);
        if (results) {
            m_searchResults = results.value();
            refresh();
            if (m_searchResults.isEmpty())
                snack(words.noResult, words.noResultColour, 3000);
            else
                snack(QString::number(m_searchResults.size()) + words.found + QStringLiteral("\"") + query +
                          QStringLiteral("\""),
                      theme::kGreen, 2000);
            return;
        }
        // The error's text form is "Exception: " and its message: shown without that first mark.
        m_errorMessage = failureText(results.problem());
        m_searchResults.clear();
        refresh();
        snack(*m_errorMessage, theme::kRedBright, 5000);
    };
    if (m_kind == Kind::Fidele)
        api::rechercheFidele(query, this, done);
    else
        api::recherchePasteur(query, this, done);
}

// Turns a failure into the sentence used for both the error line and the snackbar. Connection
// failures and malformed JSON get fixed sentences, while other transport failures, bad statuses
// and answers of the wrong shape follow the common lead-in with their own details.
QString SearchPage::failureText(const core::Problem& problem) const
{
    const QString unexpected = QStringLiteral("Une erreur inattendue s'est produite: ");
    // Built anew at each call because the status entry depends on the page's kind. The lambdas
    // hold their own copies of the lead-in and of that choice.
    const core::FailureTexts texts{
        .general = core::unexplainedRefusalText(),
        .refusalLeadIn = unexpected,
        .messageForm = core::MessageForm::TextOnly,
        .connection = core::fixedWords(
            QStringLiteral("Impossible de se connecter au serveur. Vérifiez votre connexion internet.")),
        .transport = [unexpected](const core::Problem& p) { return unexpected + core::failureWords(p); },
        .status =
            [unexpected, pastor = m_kind == Kind::Pasteur](const core::Problem& p) {
                // An empty description is written as null, so the message keeps its two parts; for
                // pastors the body of the answer is added as a third.
                QString message = QStringLiteral("Erreur serveur: ") + p.statusText() +
                                  QStringLiteral(" - ") +
                                  (p.description.isEmpty() ? QStringLiteral("null") : p.description);
                if (pastor)
                    message += QStringLiteral(" - Corps: ") + p.body;
                return unexpected + exceptionText(message);
            },
        .notJson = core::fixedWords(QStringLiteral("Données reçues du serveur mal formatées. Erreur JSON.")),
        .shape = [unexpected](const core::Problem& p) { return unexpected + p.description; },
    };
    return texts.text(problem);
}

// Derives everything visible from the state, and may be called at any time after construction. The
// branches are tried in order: waiting, failed, nothing found, cards, prompt. The failure must be
// tested before the nothing found case, since both have an empty list and usually a filled field.
void SearchPage::refresh()
{
    const SearchWords words = searchWords(m_kind);
    m_error->setVisible(m_errorMessage.has_value());
    m_error->setText(m_errorMessage.value_or(QString()));
    m_button->setBusy(m_isLoading);
    // Each kind has one sign of waiting besides the button: believers get this thin bar over a
    // blank area, pastors the ring in the middle of the area.
    m_bar->setVisible(m_isLoading && m_kind == Kind::Fidele);
    if (m_isLoading && m_searchResults.isEmpty()) {
        m_area->setCurrentIndex(m_kind == Kind::Fidele ? kSearchNothing : kSearchLoading);
    } else if (m_searchResults.isEmpty() && m_errorMessage) {
        // A failed search is no search that found nobody: the message above says what went wrong.
        m_area->setCurrentIndex(kSearchNothing);
    } else if (m_searchResults.isEmpty() && !m_field->text().isEmpty()) {
        m_areaText->setText(words.noResult);
        m_area->setCurrentIndex(kSearchText);
    } else if (!m_searchResults.isEmpty()) {
        // A search may find hundreds: cards are made as they come into view.
        const QList<SearchResult> shown = m_searchResults;
        // The function keeps its own copy of the list because it runs later, when a card is
        // needed. Reading the member instead could go past its end once a new search or an emptied
        // field has cleared it. QList shares its data, so the copy costs little.
        m_cards->setRows(int(shown.size()), [this, shown](int row) { return card(shown.at(row)); });
        m_area->setCurrentIndex(kSearchList);
    } else {
        // Reached only with no search running, no result, no error and an empty field.
        m_areaText->setText(words.prompt);
        m_area->setCurrentIndex(kSearchText);
    }
}

// Builds one result without a parent and returns it to the column that asked for it through
// setRows.
QWidget* SearchPage::card(const SearchResult& result)
{
    std::function<void()> onClick;
    // Only believers' cards react to a click. The message is composed now and copied into the
    // handler, which thus does not depend on the result still being there.
    if (m_kind == Kind::Fidele) {
        const QString message =
            QStringLiteral("Clic sur ") + result.nom + QStringLiteral(" ") + result.prenom;
        onClick = [this, message] {
            core::ui::showSnackbar(this, core::ui::plainSnackbar(message, QColor(), 1000));
        };
    }
    auto* card = new SearchResultCard(onClick, nullptr);
    card->setObjectName(QStringLiteral("resultCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(card->contentsMargins() + QMargins(12, 10, 12, 10));
    row->setSpacing(12);
    core::ui::NetworkImage* avatar = avatarImage(50, card);
    // A photo given stands for a picture, a pastor's empty one too (a believer's empty photo is no
    // photo): one that names nothing that can be loaded leaves the avatar's plain background.
    if (result.photo && (m_kind == Kind::Pasteur || !result.photo->isEmpty())) {
        if (const std::optional<QUrl> url = core::app().backend->mediaUrl(*result.photo))
            avatar->setUrl(*url);
        else
            showPhotoUnavailable(avatar);
    }
    row->addWidget(avatar, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    // A name longer than the card is wide ends with "…", as the lines under it.
    QLabel* name =
        core::ui::elidedLabel(result.nom + QStringLiteral(" ") + result.prenom,
                              theme::font(theme::kPoppins, 16, QFont::Bold), theme::kGrey900, card);
    name->setObjectName(QStringLiteral("resultName"));
    column->addWidget(name);
    // Adds one row of icon and text to the column. It captures the locals by reference, so it must
    // not be kept beyond this call.
    const auto line = [&](const QString& icon, const QString& text, const QString& objectName) {
        auto* box = new QHBoxLayout;
        box->setSpacing(6);
        auto* mark = new QLabel(card);
        mark->setPixmap(theme::iconPixmap(icon, 16, theme::kGrey600, devicePixelRatioF()));
        box->addWidget(mark);
        // One line, ended with "…" when longer than the card is wide.
        auto* label =
            core::ui::elidedLabel(text, theme::font(theme::kPoppins, 13), theme::kSecondaryText, card);
        label->setObjectName(objectName);
        box->addWidget(label, 1);
        column->addLayout(box);
    };
    // A pastor's card leaves out an empty role or church, whereas a believer's card shows the
    // church row even when its text is empty. The phone row appears for both kinds, filled or not.
    if (m_kind == Kind::Pasteur && !result.responsabilite.isEmpty())
        line(QStringLiteral("supervised_user_circle"), result.responsabilite, QStringLiteral("resultRole"));
    if (m_kind == Kind::Fidele || !result.eglise_locale.isEmpty())
        line(QStringLiteral("church"), result.eglise_locale, QStringLiteral("resultChurch"));
    line(QStringLiteral("phone"), result.telephone, QStringLiteral("resultPhone"));
    // The stretch gives the text all the width left beside the avatar, which is the width at which
    // the long lines are cut.
    row->addLayout(column, 1);
    return card;
}

} // namespace national
