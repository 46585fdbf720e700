/*
 * Keeps the terms of use as data and shows them in a scrolling card. buildArticles writes the ten
 * articles as titles, blocks and sub-sections, and termsOfUseArticles builds that list once and
 * shares it. The constructor turns it into labels and works out the article numbers from the
 * positions, so the data holds none. The card itself only signals that it wants to close; open()
 * places it in an OverlayDialog and ties that signal to the end of the dialog.
 */
#include "accounts/ConditionsUtilisationDialog.h"

#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/OutlinedField.h"

#include "core/ui/AlertCard.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace accounts {

namespace theme = core::theme;

namespace {

// A block of a single line with the list flag off. addBlocks reads the flag to choose the gap
// above the block and the label's object name.
TermsBlock paragraph(const QString& text)
{
    return {false, {text}};
}

// The bullet becomes part of the text, so entries are given without it: "une adresse" turns into
// "• une adresse". The whole list ends up in one label, and a wrapped entry continues at the left
// edge, not under its first word.
TermsBlock bullets(const QStringList& lines)
{
    QStringList marked;
    for (const QString& line : lines)
        marked.append(QStringLiteral("• ") + line);
    return {true, marked};
}

// Each article is a title, its blocks, then its sub-sections, with empty braces where one of these
// is missing. The order of the calls is the numbering: an article inserted in the middle shifts
// all that follow. Long texts are cut into adjacent literals which the compiler joins as they are,
// so each piece must keep its trailing space or two words run together.
QList<TermsArticle> buildArticles()
{
    QList<TermsArticle> articles;

    // Texts are written without markup: bodyLabel escapes them, so a tag typed here would be shown
    // as it stands.
    articles.append({QStringLiteral("INTRODUCTION"),
                     {paragraph(QStringLiteral(
                          "TAVIRO est un logiciel de gestion destiné aux administrateurs des églises de "
                          "l'association Ulmaro et de son organisation de jeunesse Yulmaro.")),
                      paragraph(QStringLiteral(
                          "En créant un compte administrateur, vous reconnaissez avoir lu les présentes "
                          "conditions d'utilisation et les accepter sans réserve."))},
                     {}});

    // The second paragraph ends with a colon and leads into the list. The two must stay next to
    // each other, as addBlocks puts a list closer to the block above it.
    articles.append(
        {QStringLiteral("OBJET ET CHAMP D’APPLICATION DES CONDITIONS D’UTILISATION"),
         {paragraph(
              QStringLiteral("Les présentes conditions définissent les modalités selon lesquelles TAVIRO est "
                             "mis à la disposition des administrateurs, ainsi que les droits et les "
                             "obligations de chacun.")),
          paragraph(
              QStringLiteral("Elles s'appliquent à toute personne qui crée un compte administrateur ou qui "
                             "utilise le logiciel, quel que soit l'espace auquel elle accède :")),
          bullets({QStringLiteral("l'espace de l'église locale ;"),
                   QStringLiteral("l'espace de l'organisation de jeunesse Yulmaro d'une église locale ;"),
                   QStringLiteral("les espaces des bureaux nationaux d'Ulmaro et de Yulmaro.")})},
         {}});

    // This article has no blocks of its own, so its heading is followed directly by sub-sections
    // 3.1 and 3.2. The second one tells users that only the session stays on their computer and is
    // erased at logout; keeping any other data locally would call for a change of this text.
    articles.append(
        {QStringLiteral("PRÉSENTATION GÉNÉRALE DU SERVICE"),
         {},
         {{QStringLiteral("Objet du Service"),
           {paragraph(QStringLiteral(
               "TAVIRO aide les administrateurs à tenir les registres de leur église : fidèles, visiteurs, "
               "cellules de quartier, comité, programmes et résumés des cultes, réunions et annonces, ainsi "
               "que "
               "les finances (dîmes et offrandes, dons, collectes, dépenses) et le suivi des cas "
               "sociaux."))}},
          {QStringLiteral("Fonctionnement du Service"),
           {paragraph(QStringLiteral(
               "Les données sont conservées sur le serveur de l'association et non sur l'ordinateur de "
               "l'utilisateur. Une connexion à Internet est nécessaire pour consulter, saisir, modifier ou "
               "supprimer une information. Le logiciel ne garde sur l'ordinateur que la session de "
               "connexion, "
               "qui est effacée à la déconnexion."))}}}});

    // Repeats by hand what the sign-up asks for: two steps, a password of at least 6 characters,
    // then contact, location and member count as in AjouterEglisePage. A change to those forms, or
    // to the wording of the forgotten password link, has to be copied here.
    articles.append(
        {QStringLiteral("CRÉATION D’UN COMPTE TAVIRO ADMINISTRATEUR"),
         {paragraph(QStringLiteral("La création d'un compte se fait en deux étapes. La première demande les "
                                   "informations suivantes :")),
          bullets({QStringLiteral("un login, qui sert d'identifiant de connexion ;"),
                   QStringLiteral("une adresse email valide, à laquelle l'administrateur a accès ;"),
                   QStringLiteral("un mot de passe d'au moins 6 caractères ;"),
                   QStringLiteral("la confirmation de ce mot de passe, saisi une seconde fois.")}),
          paragraph(
              QStringLiteral("La seconde étape complète les informations de l'église : numéro de contact, "
                             "localisation ou quartier, et nombre de fidèles.")),
          paragraph(QStringLiteral("L'administrateur garde son mot de passe secret et ne le communique à "
                                   "personne. S'il l'oublie, il "
                                   "le réinitialise depuis l'écran de connexion, par le lien « Mot de passe "
                                   "oublié ? », au moyen du "
                                   "code qu'il reçoit alors par email."))},
         {}});

    // Paragraph, list, paragraph: the list sits 4 below its lead-in and the closing paragraph 8
    // below the list.
    articles.append(
        {QStringLiteral("OBLIGATIONS DE TAVIRO"),
         {paragraph(QStringLiteral("TAVIRO s'engage à :")),
          bullets(
              {QStringLiteral("mettre en œuvre les moyens raisonnables pour assurer l'accès au service ;"),
               QStringLiteral("protéger les données enregistrées contre tout accès non autorisé ;"),
               QStringLiteral("n'utiliser les données des églises que pour leur gestion ;"),
               QStringLiteral("informer les administrateurs des évolutions importantes du service.")}),
          paragraph(
              QStringLiteral("L'accès au service peut être suspendu pour le temps d'une maintenance ou pour "
                             "des raisons de sécurité."))},
         {}});

    // Only the second paragraph introduces the list; the first stands alone, so a new paragraph
    // belongs before the lead-in or after the list.
    articles.append(
        {QStringLiteral("LIMITATION DE RESPONSABILITÉS"),
         {paragraph(
              QStringLiteral("L'administrateur est seul responsable de l'exactitude des informations qu'il "
                             "saisit et de l'usage qu'il fait des documents produits (listes, rapports, "
                             "bilans).")),
          paragraph(QStringLiteral("TAVIRO ne saurait être tenu responsable :")),
          bullets({QStringLiteral(
                       "d'une interruption du service due au réseau ou au matériel de l'utilisateur ;"),
                   QStringLiteral("d'une perte de données due à une mauvaise manipulation ;"),
                   QStringLiteral("de l'usage d'un compte dont les identifiants ont été communiqués à un "
                                  "tiers.")})},
         {}});

    articles.append({QStringLiteral("DURÉE"),
                     {paragraph(QStringLiteral(
                          "Les présentes conditions s'appliquent pour toute la durée d'utilisation du "
                          "service, à compter de la création du compte.")),
                      paragraph(QStringLiteral(
                          "Un compte peut être fermé à la demande de son administrateur ou par "
                          "l'association, notamment à la fin d'un mandat ou en cas de manquement aux "
                          "présentes conditions."))},
                     {}});

    articles.append({QStringLiteral("PROPRIÉTÉ INTELLECTUELLE ET INDUSTRIELLE"),
                     {paragraph(QStringLiteral(
                          "Le logiciel TAVIRO, son nom, ses logos et ses contenus sont protégés par le "
                          "droit de la propriété intellectuelle. Toute reproduction, modification ou "
                          "diffusion sans autorisation est interdite.")),
                      paragraph(QStringLiteral(
                          "Les données saisies par une église restent la propriété de cette église et de "
                          "l'association."))},
                     {}});

    // Shown as 9.1 to 9.4, with no text between the article heading and the first of them. The
    // third names the kinds of personal data that are collected, so a new kind of record may need
    // a mention there.
    articles.append(
        {QStringLiteral("POLITIQUE DE CONFIDENTIALITÉ ET DONNÉES PERSONNELLES"),
         {},
         {{QStringLiteral("Généralités"),
           {paragraph(QStringLiteral("TAVIRO traite des données personnelles de fidèles, de jeunes, de "
                                     "visiteurs et de responsables. "
                                     "Elles sont traitées avec discrétion et dans le respect des lois sur la "
                                     "protection des données "
                                     "personnelles."))}},
          {QStringLiteral("Obligations de TAVIRO"),
           {paragraph(QStringLiteral(
               "TAVIRO conserve les données sur un serveur protégé, en réserve l'accès aux administrateurs "
               "habilités et ne les cède ni ne les vend à des tiers. Les mots de passe ne sont jamais "
               "conservés "
               "en clair."))}},
          {QStringLiteral("Nature des informations collectées"),
           {paragraph(QStringLiteral(
               "Sont notamment collectés : l'identité et les coordonnées des membres (nom, prénom, "
               "téléphone, "
               "domicile, profession), leurs responsabilités dans l'église, leur photo lorsqu'elle est "
               "fournie, "
               "ainsi que les informations du compte administrateur (login et adresse email)."))}},
          {QStringLiteral("Droit d'accès et de rectification des données personnelles"),
           {paragraph(QStringLiteral(
               "Toute personne dont les données sont enregistrées peut demander à l'administrateur de son "
               "église "
               "de les consulter, de les corriger ou de les supprimer. L'administrateur donne suite à cette "
               "demande dans les meilleurs délais."))}}}});

    articles.append({QStringLiteral("ANNULATION ET INEFFICACITÉ DES CLAUSES"),
                     {paragraph(QStringLiteral(
                          "Si une clause des présentes conditions est déclarée nulle ou sans effet, les "
                          "autres clauses gardent toute leur force et leur portée.")),
                      paragraph(QStringLiteral(
                          "Ne pas se prévaloir d'une clause à un moment donné ne vaut pas renonciation à "
                          "s'en prévaloir plus tard."))},
                     {}});

    return articles;
}

// Body text keeps a line height of 1.5: the text goes through escaped HTML for that alone.
QLabel* bodyLabel(const QStringList& lines, QWidget* parent)
{
    // Each line is escaped before the joining. Escaping afterwards would turn the `<br>` tags into
    // visible text, and not escaping at all would let a `<` or `&` of the terms be read as markup.
    QStringList escaped;
    for (const QString& line : lines)
        escaped.append(line.toHtmlEscaped());
    auto* label = new QLabel(parent);
    // Set outright, because by default QLabel guesses from the text whether it is rich or plain.
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setFont(theme::font(theme::kMontserrat, 14));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(theme::kOnSurface.name()));
    label->setText(QStringLiteral("<div style=\"line-height:150%\">") + escaped.join(QStringLiteral("<br>")) +
                   QStringLiteral("</div>"));
    // Gives assistive tools the lines as written, without the tags and the escapes.
    label->setAccessibleName(lines.join(QLatin1Char('\n')));
    return label;
}

// Paragraphs 8 apart; a list 4 below its lead-in.
void addBlocks(QVBoxLayout* column, const QList<TermsBlock>& blocks, QWidget* parent)
{
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        // The gap depends on the block that follows it, and the first block gets none because the
        // caller has already spaced it from its heading. For article 4, made of a paragraph, a
        // list and two paragraphs, the gaps are 4, 8 and 8.
        if (i > 0)
            column->addSpacing(blocks.at(i).bullets ? 4 : 8);
        auto* label = bodyLabel(blocks.at(i).lines, parent);
        label->setObjectName(blocks.at(i).bullets ? QStringLiteral("termsList")
                                                  : QStringLiteral("termsParagraph"));
        column->addWidget(label);
    }
}

} // namespace

const QList<TermsArticle>& termsOfUseArticles()
{
    // Built on the first call and kept until the program ends, so the references the constructor
    // takes into the list stay valid. C++ guarantees that the initialisation runs once, even with
    // several threads.
    static const QList<TermsArticle> articles = buildArticles();
    return articles;
}

ConditionsUtilisationDialog::ConditionsUtilisationDialog(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("termsDialog"));
    // Without this the square corners around the rounded shape drawn by paintEvent would be filled
    // instead of showing what lies behind the card.
    setAttribute(Qt::WA_TranslucentBackground);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);

    auto* title =
        core::ui::plainLabel(QStringLiteral("Termes d'utilisation"),
                             theme::font(theme::kMontserrat, 24, QFont::Bold), theme::kOnSurface, this);
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("termsTitle"));
    layout->addWidget(title);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("termsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport, which is what makes the labels wrap. This
    // matters all the more as the horizontal bar is off: a wider content would be cut with no way
    // to reach the rest.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget hands it over to the scroll area, which then
    // deletes it.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("termsContent"));
    scroll->setWidget(content);
    // The selector must match the object name given to the content just above; otherwise its own
    // background could cover the surface painted by the card.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #termsContent { background: transparent; }") +
                          core::ui::thinScrollBarStyle());
    // The viewport is a separate widget between the scroll area and the content, so its background
    // has to be turned off as well.
    scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);

    const QFont articleFont = theme::font(theme::kMontserrat, 18, QFont::Black);
    const QFont subFont = theme::font(theme::kMontserrat, 14, QFont::Bold);
    const QList<TermsArticle>& articles = termsOfUseArticles();
    for (qsizetype a = 0; a < articles.size(); ++a) {
        const TermsArticle& article = articles.at(a);
        // Dividers go between articles only, so ten articles have nine and none stands above the
        // first.
        if (a > 0) {
            // A divider of height 40: the line in the middle of its own band.
            column->addSpacing(19);
            auto* divider = new QFrame(content);
            divider->setObjectName(QStringLiteral("termsDivider"));
            // The line of 2 with 19 above and 19 below makes the 40 of the band; changing one of
            // the three means adjusting the others.
            divider->setFixedHeight(2);
            divider->setStyleSheet(
                QStringLiteral("background: %1; border: none;").arg(theme::kBlueGrey.name()));
            column->addWidget(divider);
            column->addSpacing(19);
        }
        // Positions start at 0 and numbers at 1. The article at index 2 reads "ARTICLE 3 :
        // PRÉSENTATION GÉNÉRALE DU SERVICE :" and its second sub-section "3.2 Fonctionnement du
        // Service".
        const QString number = QString::number(a + 1);
        auto* heading = core::ui::plainLabel(QStringLiteral("ARTICLE ") + number + QStringLiteral(" : ") +
                                                 article.title + QStringLiteral(" :"),
                                             articleFont, theme::kBlue800, content);
        heading->setWordWrap(true);
        heading->setObjectName(QStringLiteral("termsArticleHeading"));
        column->addWidget(heading);
        column->addSpacing(8);
        addBlocks(column, article.blocks, content);
        for (qsizetype s = 0; s < article.subSections.size(); ++s) {
            const TermsSubSection& sub = article.subSections.at(s);
            // The article heading is already followed by a gap of 8. When the article has no
            // blocks, as with articles 3 and 9, adding another before the first sub-section would
            // make it 16.
            if (s > 0 || !article.blocks.isEmpty())
                column->addSpacing(8);
            auto* subHeading = core::ui::plainLabel(number + QLatin1Char('.') + QString::number(s + 1) +
                                                        QLatin1Char(' ') + sub.title,
                                                    subFont, theme::kTextHigh, content);
            subHeading->setWordWrap(true);
            subHeading->setObjectName(QStringLiteral("termsSubHeading"));
            column->addWidget(subHeading);
            column->addSpacing(4);
            addBlocks(column, sub.blocks, content);
        }
    }
    // Takes up any height left over, so that the labels stay packed at the top when the viewport
    // is taller than the text.
    column->addStretch(1);
    // Only the scroll area stretches, so the title and the button row keep their height and the
    // articles get the rest.
    layout->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_close = core::ui::makeTextButton(QStringLiteral("Fermer"), theme::font(theme::kRoboto, 14, QFont::Bold),
                                       core::theme::kBlue, this);
    m_close->setObjectName(QStringLiteral("termsClose"));
    // The card does not know which dialog holds it: it passes the click on as a signal, and open()
    // decides what closing means. A card shown in some other way needs its own connection.
    connect(m_close, &QPushButton::clicked, this, &ConditionsUtilisationDialog::closeRequested);
    actions->addWidget(m_close);
    layout->addLayout(actions);
}

// The hint of the layout would rest on the scroll area's own modest one and give a short card. A
// height of 4000 asks for more than an ordinary window offers, so the window sets the real height.
QSize ConditionsUtilisationDialog::sizeHint() const
{
    // As tall as the window lets it be; the articles scroll inside.
    return {760, 4000};
}

// Draws the whole card surface as one shape with corners of radius 28, smoothed by antialiasing.
// The base class is not called, so no frame is drawn, and the widgets above must stay transparent
// for this surface to show.
void ConditionsUtilisationDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 28, 28);
    painter.fillPath(path, core::theme::kSurfaceContainerLow);
}

// The card is connected after show() because the connection needs the dialog it returns. The
// dialog is also the context of the connection, so the raw pointer in the lambda is not used once
// the dialog is destroyed. The close button ends the dialog with the result `true`.
core::ui::OverlayDialog* ConditionsUtilisationDialog::open(QWidget* anyWidget)
{
    auto* card = new ConditionsUtilisationDialog;
    core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::show(anyWidget, card);
    connect(card, &ConditionsUtilisationDialog::closeRequested, dialog, [dialog] { dialog->finish(true); });
    return dialog;
}

} // namespace accounts
