/*
 * Shows the member counts of all churches as a scrolled column of cards. The constructor builds
 * three stacked pages (ring, failure text, list) and queues a single fetch, whose answer switches
 * the stack to one of the last two. The list keeps a copy of the churches and builds a card when a
 * row is asked for. No reload exists on this page, so a failure stays on show.
 */
#include "national/EgliseListScreen.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/Controls.h"
#include "core/ui/Progress.h"
#include "core/ui/StaggeredColumn.h"
#include "core/ui/Theme.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

EgliseListScreen::EgliseListScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EgliseListScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new PageBar(QStringLiteral("Effectifs des fidèles/église"), theme::kDeepPurple, true, this));
    // The order in which pages are added matters: the ring is index 0, the failure text 1 and the
    // list 2. isLoading() and the success branch of fetchEglises() use these numbers directly.
    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("churchCountsBody"));
    auto* loading = new QWidget(m_body);
    auto* loadingBox = new QVBoxLayout(loading);
    loadingBox->addWidget(new core::ui::CircularProgress(theme::kDeepPurple, 4, 36, loading), 0,
                          Qt::AlignCenter);
    m_body->addWidget(loading);
    m_error = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 15), theme::kFailure, m_body);
    m_error->setObjectName(QStringLiteral("errorMessage"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(32, 0, 32, 0);
    m_body->addWidget(m_error);
    const ScrolledColumn list = scrolledColumn(QStringLiteral("churchList"), 16, 16, 12, m_body);
    list.scroll->setAccessibleName(QStringLiteral("Effectifs des fidèles/église"));
    m_list = list.column;
    m_body->addWidget(list.scroll);
    column->addWidget(m_body, 1);
    // A zero timer runs the fetch from the event loop, after the constructor has returned and the
    // page is complete.
    QTimer::singleShot(0, this, &EgliseListScreen::fetchEglises);
}

QString EgliseListScreen::errorText() const
{
    // The label counts as an error while its page is on show; otherwise the answer is empty.
    return m_body->currentWidget() == m_error ? m_error->text() : QString();
}

bool EgliseListScreen::isLoading() const
{
    return m_body->currentIndex() == 0;
}

void EgliseListScreen::fetchEglises()
{
    // On failure m_eglises is left as it was, which is empty, since the fetch runs once.
    api::effectifsFidelesParEglise(this, [this](const core::Outcome<QList<Eglise>>& eglises) {
        if (eglises) {
            m_eglises = eglises.value();
            // Cards are made as they come into view: the association counts hundreds of churches.
            m_list->setRows(int(m_eglises.size()),
                            [this, list = m_eglises](int row) { return card(list.at(row)); });
            m_body->setCurrentIndex(2);
            return;
        }
        const core::Problem& problem = eglises.problem();
        // The reply's faults read as what the reader said of them; the line as the client said it.
        static const core::FailureTexts texts{
            .general = QStringLiteral("Réponse de l'API d'églises invalide (pas de \"success\" ou \"data\" "
                                      "n'est pas une liste)"),
            .refusalLeadIn = exceptionText(QString()),
            .messageForm = core::MessageForm::TextOnly,
            .status =
                [](const core::Problem& p) {
                    return exceptionText(QStringLiteral("Échec du chargement des églises: Statut ") +
                                         p.statusText() + QStringLiteral(", Corps: ") + p.body);
                },
            .notJson = [](const core::Problem& p) { return p.description; },
            .shape = [](const core::Problem& p) { return p.description; },
        };
        const QString error = texts.text(problem);
        core::diag(QStringLiteral("DEBUG: Erreur de connexion fetchEglises: ") + error);
        // The message is wrapped twice: the text for the problem follows the connection words,
        // exceptionText() shapes that whole, and the short prefix goes in front. The diagnostic
        // line above carries the inner text alone.
        m_error->setText(
            QStringLiteral("Erreur: ") +
            exceptionText(QStringLiteral("Erreur de connexion lors du chargement des églises: ") + error));
        m_body->setCurrentWidget(m_error);
    });
}

QWidget* EgliseListScreen::card(const Eglise& eglise)
{
    // An unreadable children's count, held as none, is shown as 0 here.
    QList<ChurchCount> counts =
        peopleCounts(QStringLiteral("group"), eglise.effectif_total, eglise.total_hommes, eglise.total_femmes,
                     eglise.total_enfants.value_or(0));
    // The baptism counts are appended after the people counts, so they come last in the list given
    // to the card.
    counts +=
        {{QStringLiteral("water_drop"), QStringLiteral("Baptisés"), eglise.total_baptises, theme::kTeal500},
         {QStringLiteral("question_mark"), QStringLiteral("Non-Baptisés"), eglise.total_non_baptises,
          theme::kOrange}};
    // The head builder captures the record by reference, so it may run only while that record
    // lives; fetchEglises() passes one from the list held by the row function.
    return churchCountsCard(
        [&eglise](QVBoxLayout* column, QWidget* card) {
            QLabel* name = core::ui::plainLabel(
                eglise.nom_eglise, theme::font(theme::kPoppins, 18, QFont::Bold), theme::kGrey900, card);
            name->setObjectName(QStringLiteral("churchName"));
            column->addWidget(name);
        },
        counts);
}

} // namespace national
