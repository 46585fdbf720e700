#include "members/FideleForm.h"

#include "members/FormValidators.h"

#include "core/backend/Json.h"
#include "core/platform/ImagePicker.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>

namespace members {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

using core::theme::kBlue;
const QColor kFill(0xFFF3F6FA);
const QString kRequired = QStringLiteral("Ce champ est requis.");
const QString kNameRequired = QStringLiteral("Le nom ou prénom est requis.");

core::ui::FieldStyle fieldStyle()
{
    core::ui::FieldStyle style;
    style.labelFont = theme::font(kPoppins, 15);
    style.labelColor = core::theme::kGrey700;
    style.textFont = theme::font(kPoppins, 15);
    style.textColor = core::theme::kOnSurface;
    style.fill = kFill;
    style.paddingH = 12;
    style.paddingV = 14;
    style.radius = 12;
    style.focusedBorder = kBlue;
    style.focusedBorderWidth = 2;
    style.iconColor = kBlue;
    style.errorColor = core::theme::kRed;
    style.errorFont = theme::font(kPoppins, 12);
    return style;
}

bool missing(const QString& text)
{
    return text.isEmpty();
}

// One line, cut with an ellipsis when it does not fit; the whole text stays its accessible name.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent), m_full(text)
    {
        setTextFormat(Qt::PlainText);
        setAccessibleName(text);
        setMinimumWidth(80);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QLabel::setText(text);
    }
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        QLabel::setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

} // namespace

// ---------------------------------------------------------------------------------------------

FideleChoiceField::FideleChoiceField(const QString& label, const QString& icon, const QString& hint,
                                     const QStringList& choices, QWidget* parent)
    : QWidget(parent), m_label(label), m_icon(icon)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const core::ui::FieldStyle style = fieldStyle();
    m_combo = new QComboBox(this);
    m_combo->setAccessibleName(label);
    m_combo->setFont(style.textFont);
    m_combo->setPlaceholderText(hint);
    m_combo->addItems(choices);
    m_combo->setCurrentIndex(-1);
    m_combo->setCursor(Qt::PointingHandCursor);
    m_combo->setStyleSheet(
        QStringLiteral("QComboBox { border: none; background: transparent; color: #1D1B20; padding: 0; }"
                       "QComboBox::drop-down { border: none; width: 28px; }"
                       "QComboBox::down-arrow { image: none; }"
                       "QComboBox QAbstractItemView { background: white; color: #1D1B20; "
                       "selection-background-color: #E3F2FD; selection-color: #1D1B20; }"));
    QPalette pal = m_combo->palette();
    pal.setColor(QPalette::PlaceholderText, core::theme::kGrey600);
    m_combo->setPalette(pal);
    setFocusProxy(m_combo);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        m_value = m_combo->itemText(index);
        update();
    });

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(style.errorFont);
    m_error->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    m_error->hide();
}

void FideleChoiceField::setValue(const std::optional<QString>& value)
{
    m_value = value;
    m_combo->setCurrentIndex(value ? m_combo->findText(*value, Qt::MatchExactly) : -1);
    update();
}

void FideleChoiceField::setErrorText(const QString& error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    updateGeometry();
    resizeEvent(nullptr);
}

QString FideleChoiceField::errorText() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

int FideleChoiceField::boxHeight() const
{
    const core::ui::FieldStyle style = fieldStyle();
    return 2 * style.paddingV + QFontMetrics(style.textFont).height() +
           qCeil(QFontMetrics(style.labelFont).height() * 0.75 * 0.6);
}

QSize FideleChoiceField::sizeHint() const
{
    int h = boxHeight();
    if (m_error->isVisible())
        h += 4 + m_error->sizeHint().height();
    return {200, h};
}

void FideleChoiceField::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    const core::ui::FieldStyle style = fieldStyle();
    const int h = boxHeight();
    const int left = 12 + 24 + 12;
    const int textHeight = QFontMetrics(style.textFont).height() + 6;
    const int top = h - style.paddingV - textHeight + 4;
    m_combo->setGeometry(left - 2, top, qMax(10, width() - left - 4), textHeight);
    if (m_error->isVisible())
        m_error->setGeometry(12, h + 4, width() - 24, m_error->heightForWidth(width() - 24));
}

void FideleChoiceField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const core::ui::FieldStyle style = fieldStyle();
    const QRectF box(0.5, 0.5, width() - 1.0, boxHeight() - 1.0);
    QPainterPath path;
    path.addRoundedRect(box, style.radius, style.radius);
    painter.fillPath(path, style.fill);
    if (m_combo->hasFocus()) {
        painter.setPen(QPen(style.focusedBorder, style.focusedBorderWidth));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), style.radius, style.radius);
    }
    painter.drawPixmap(12, (boxHeight() - 24) / 2,
                       theme::iconPixmap(m_icon, 24, style.iconColor, devicePixelRatioF()));
    painter.drawPixmap(
        width() - 12 - 24, (boxHeight() - 24) / 2,
        theme::iconPixmap(QStringLiteral("arrow_drop_down"), 24, core::theme::kGrey700, devicePixelRatioF()));
    // The label stays above the line: the hint or the choice fills the line below it.
    QFont labelFont = style.labelFont;
    labelFont.setPixelSize(qMax(1, qRound(labelFont.pixelSize() * 0.75)));
    painter.setFont(labelFont);
    painter.setPen(m_combo->hasFocus() ? style.focusedBorder : style.labelColor);
    const QFontMetrics fm(labelFont);
    painter.drawText(QPointF(48, m_combo->geometry().top() - 2 - fm.descent()), m_label);
}

// ---------------------------------------------------------------------------------------------

PhotoCircle::PhotoCircle(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("photoCircle"));
    setFixedSize(130, 130);
    m_camera = new QToolButton(this);
    m_camera->setObjectName(QStringLiteral("cameraButton"));
    m_camera->setAccessibleName(QStringLiteral("Choisir une photo"));
    m_camera->setToolTip(QStringLiteral("Choisir une photo"));
    m_camera->setCursor(Qt::PointingHandCursor);
    m_camera->setIcon(theme::icon(QStringLiteral("camera_alt"), 20, Qt::white));
    m_camera->setIconSize(QSize(20, 20));
    m_camera->setFixedSize(38, 38);
    m_camera->setStyleSheet(QStringLiteral("QToolButton { background: #2196F3; border: 2px solid white; "
                                           "border-radius: 19px; }"
                                           "QToolButton:hover { background: #1E88E5; }"));
    m_camera->move(width() - 38 - 2, height() - 38 - 2);
}

void PhotoCircle::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void PhotoCircle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, 130, 130);
    QPainterPath clip;
    clip.addEllipse(circle);
    if (!m_image.isNull()) {
        painter.setClipPath(clip);
        const QSizeF size = QSizeF(m_image.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center().x() - size.width() / 2, circle.center().y() - size.height() / 2,
                            size.width(), size.height());
        painter.drawImage(target, m_image);
        return;
    }
    painter.fillPath(clip, core::theme::kGrey300);
    painter.drawPixmap(
        QPointF(65 - 30, 65 - 30),
        theme::iconPixmap(QStringLiteral("person_add"), 60, core::theme::kGrey600, devicePixelRatioF()));
}

// ---------------------------------------------------------------------------------------------

FideleForm::FideleForm(const QString& title, const QString& saveLabel, const QString& church,
                       bool phoneRequired, qreal radius, QWidget* parent)
    : QWidget(parent), m_phoneRequired(phoneRequired), m_radius(radius)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("formScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card paints itself white with rounded corners: nothing inside paints over it.
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget#formContent { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("formContent"));
    m_content->setAutoFillBackground(false);
    m_scroll->setWidget(m_content);

    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(0);

    // Header: title, logo, close.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titleLabel = new ElidedLabel(title, m_content);
    titleLabel->setObjectName(QStringLiteral("formTitle"));
    titleLabel->setFont(theme::font(kPoppins, 26, QFont::Bold));
    titleLabel->setStyleSheet(QStringLiteral("color: #2196F3;"));
    header->addWidget(titleLabel, 1);
    auto* logo = new QLabel(m_content);
    logo->setObjectName(QStringLiteral("formLogo"));
    const QPixmap logoPixmap(QStringLiteral(":/assets/logo2.png"));
    if (!logoPixmap.isNull()) {
        const qreal dpr = devicePixelRatioF();
        QPixmap scaled = logoPixmap.scaledToHeight(qRound(40 * dpr), Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(dpr);
        logo->setPixmap(scaled);
    }
    header->addWidget(logo);
    m_close = new QToolButton(m_content);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setAccessibleName(QStringLiteral("Fermer"));
    m_close->setToolTip(QStringLiteral("Fermer"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setIcon(theme::icon(QStringLiteral("close"), 24, core::theme::kGrey700));
    m_close->setIconSize(QSize(24, 24));
    m_close->setFixedSize(40, 40);
    m_close->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                       "QToolButton:hover { background: rgba(0,0,0,20); }"));
    connect(m_close, &QToolButton::clicked, this, [this] { closeRoute(); });
    header->addWidget(m_close);
    column->addLayout(header);
    column->addSpacing(12);
    auto* divider = new QFrame(m_content);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    column->addWidget(divider);
    column->addSpacing(20);

    m_photo = new PhotoCircle(m_content);
    column->addWidget(m_photo, 0, Qt::AlignHCenter);
    connect(m_photo->cameraButton(), &QToolButton::clicked, this, &FideleForm::_pickImage);
    column->addSpacing(20);

    const core::ui::FieldStyle style = fieldStyle();
    const auto addField = [&](core::ui::FilledTextField** field, const QString& label, const QString& icon,
                              const QString& name) {
        *field = new core::ui::FilledTextField(label, icon, style, m_content);
        (*field)->setObjectName(name);
    };

    core::ui::FieldStyle churchStyle = style;
    churchStyle.textFont = theme::font(kPoppins, 15, QFont::Bold);
    churchStyle.textColor = kBlue;
    m_eglise = new core::ui::FilledTextField(QStringLiteral("Église Locale"), QStringLiteral("location_on"),
                                             churchStyle, m_content);
    m_eglise->setObjectName(QStringLiteral("egliseField"));
    m_eglise->setText(church);
    m_eglise->edit()->setReadOnly(true);
    m_eglise->edit()->setCursorPosition(0);
    column->addWidget(m_eglise);
    column->addSpacing(16);

    m_civilite = new FideleChoiceField(
        QStringLiteral("Civilité"), QStringLiteral("person"), QStringLiteral("Sélectionner la civilité"),
        {QStringLiteral("Enfant"), QStringLiteral("Femme"), QStringLiteral("Homme")}, m_content);
    m_civilite->setObjectName(QStringLiteral("civiliteField"));
    addField(&m_nom, QStringLiteral("Nom"), QStringLiteral("badge"), QStringLiteral("nomField"));
    auto* firstRow = new QHBoxLayout;
    firstRow->setSpacing(16);
    firstRow->addWidget(m_civilite, 1, Qt::AlignTop);
    firstRow->addWidget(m_nom, 1, Qt::AlignTop);
    column->addLayout(firstRow);
    column->addSpacing(16);

    addField(&m_prenom, QStringLiteral("Prénom"), QStringLiteral("badge"), QStringLiteral("prenomField"));
    column->addWidget(m_prenom);
    column->addSpacing(16);
    addField(&m_profession, QStringLiteral("Profession"), QStringLiteral("work"),
             QStringLiteral("professionField"));
    column->addWidget(m_profession);
    column->addSpacing(16);

    addField(&m_telephone, QStringLiteral("Téléphone"), QStringLiteral("phone"),
             QStringLiteral("telephoneField"));
    m_telephone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    addField(&m_domicile, QStringLiteral("Domicile"), QStringLiteral("home"),
             QStringLiteral("domicileField"));
    auto* secondRow = new QHBoxLayout;
    secondRow->setSpacing(16);
    secondRow->addWidget(m_telephone, 1, Qt::AlignTop);
    secondRow->addWidget(m_domicile, 1, Qt::AlignTop);
    column->addLayout(secondRow);
    column->addSpacing(16);

    addField(&m_responsabilite, QStringLiteral("Responsabilité"), QStringLiteral("verified_user"),
             QStringLiteral("responsabiliteField"));
    column->addWidget(m_responsabilite);
    column->addSpacing(16);

    m_baptise = new FideleChoiceField(QStringLiteral("Baptisé"), QStringLiteral("waves"),
                                      QStringLiteral("Sélectionner si baptisé"),
                                      {QStringLiteral("Oui"), QStringLiteral("Non")}, m_content);
    m_baptise->setObjectName(QStringLiteral("baptiseField"));
    column->addWidget(m_baptise);
    column->addSpacing(28);

    core::ui::FilledButtonLook saveLook;
    saveLook.font = theme::font(kPoppins, 16, QFont::Bold);
    saveLook.background = core::theme::kBlue;
    saveLook.hover = core::theme::kBlueHover;
    saveLook.pressed = core::theme::kBlueHover;
    saveLook.disabled = core::theme::kBlueLight;
    saveLook.radius = 12;
    saveLook.paddingH = 32;
    saveLook.minimumSize = QSize(240, 52);
    saveLook.fullWidth = false;
    saveLook.ringStroke = 2.5;
    m_save = new core::ui::FilledButton(saveLabel, saveLook, m_content);
    m_save->setObjectName(QStringLiteral("saveButton"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            submit();
    });
    column->addWidget(m_save, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QSize FideleForm::sizeHint() const
{
    return {700, m_content->sizeHint().height() + 2};
}

void FideleForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(path, Qt::white);
}

bool FideleForm::validate()
{
    bool valid = true;
    const auto check = [&valid](core::ui::FilledTextField* field, const QString& message) {
        const bool bad = missing(field->text());
        field->setErrorText(bad ? message : QString());
        valid = valid && !bad;
    };
    const auto checkChoice = [&valid](FideleChoiceField* field) {
        const bool bad = !field->value() || field->value()->isEmpty();
        field->setErrorText(bad ? kRequired : QString());
        valid = valid && !bad;
    };
    checkChoice(m_civilite);
    check(m_nom, kNameRequired);
    check(m_prenom, kNameRequired);
    check(m_profession, kRequired);
    if (m_phoneRequired) {
        const std::optional<QString> error = FormValidators::validatePhone(m_telephone->text());
        m_telephone->setErrorText(error.value_or(QString()));
        valid = valid && !error;
    }
    check(m_domicile, kRequired);
    check(m_responsabilite, kRequired);
    checkChoice(m_baptise);
    return valid;
}

void FideleForm::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setBusy(busy);
}

void FideleForm::closeRoute(const std::optional<QVariant>& result)
{
    m_closed = true;
    if (auto* dialog = core::ui::OverlayDialog::of(this))
        dialog->finish(result);
}

core::Fields FideleForm::memberFields(const QString& church) const
{
    return {
        {QStringLiteral("nom"), m_nom->text()},
        {QStringLiteral("prenom"), m_prenom->text()},
        {QStringLiteral("profession"), m_profession->text()},
        {QStringLiteral("eglise_locale"), church},
        {QStringLiteral("telephone"), m_telephone->text()},
        {QStringLiteral("domicile"), m_domicile->text()},
        {QStringLiteral("responsabilite"), m_responsabilite->text()},
        {QStringLiteral("baptise"), m_baptise->value().value_or(QString())},
        {QStringLiteral("civilite"), m_civilite->value().value_or(QString())},
    };
}

std::optional<core::FilePart> FideleForm::photoPart() const
{
    if (!m_photoPath)
        return std::nullopt;
    QFile file(*m_photoPath);
    if (!file.open(QIODevice::ReadOnly))
        throw core::AppError(QStringLiteral("Impossible de lire la photo ") + *m_photoPath +
                             QStringLiteral(" : ") + file.errorString());
    core::FilePart part;
    part.field = QStringLiteral("photo");
    part.fileName = QFileInfo(*m_photoPath).fileName();
    part.contentType = QStringLiteral("application/octet-stream");
    part.content = file.readAll();
    return part;
}

void FideleForm::_clearFields()
{
    for (core::ui::FilledTextField* field :
         {m_nom, m_prenom, m_profession, m_telephone, m_domicile, m_responsabilite})
        field->setText(QString());
    m_baptise->setValue(std::nullopt);
    m_civilite->setValue(std::nullopt);
    m_photoPath.reset();
    m_photoBytes.clear();
    m_photo->setImage(QImage());
}

void FideleForm::setPreview(const QImage& image)
{
    m_photo->setImage(image);
}

void FideleForm::_pickImage()
{
    QPointer<FideleForm> self(this);
    core::imagePicker().pickImage(this, [self](const std::optional<QString>& path) {
        if (!self || self->m_closed || !path)
            return;
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly)) {
            self->photoPickFailed(core::AppError(QStringLiteral("Impossible de lire le fichier ") + *path +
                                                 QStringLiteral(" : ") + file.errorString())
                                      .text());
            return;
        }
        self->m_photoPath = *path;
        self->m_photoBytes = file.readAll();
        self->setPreview(QImage::fromData(self->m_photoBytes));
    });
}

} // namespace members
