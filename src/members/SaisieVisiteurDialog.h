#pragma once

#include <QFrame>

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;
class QScrollArea;
class QWidget;

namespace core::ui {
class CircularProgress;
class FilledTextField;
} // namespace core::ui

namespace members {

class SaisieVisiteurChoice;

// The dialog that records one new visitor of the session church. Shown in an overlay dialog; after
// a successful save it runs `onAdded` and closes itself.
class SaisieVisiteurDialog : public QFrame {
    Q_OBJECT
public:
    explicit SaisieVisiteurDialog(std::function<void()> onAdded, QWidget* parent = nullptr);

    bool isSaving() const { return m_isSaving; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _enregistrerVisiteur();
    void _selectDate();
    void _showSnackBar(const QString& message, const QColor& color);
    bool validate();
    void setSaving(bool saving);
    void close();
    bool isClosed() const;

    std::function<void()> m_onAdded;
    bool m_isSaving = false;

    core::ui::FilledTextField* m_nomPrenomController = nullptr;
    core::ui::FilledTextField* m_provenanceController = nullptr;
    core::ui::FilledTextField* m_contactController = nullptr;
    core::ui::FilledTextField* m_lieuHabitationController = nullptr;
    core::ui::FilledTextField* m_dateVisiteController = nullptr;
    SaisieVisiteurChoice* m_sexe = nullptr;
    SaisieVisiteurChoice* m_chretien = nullptr;
    QWidget* m_title = nullptr;
    QWidget* m_form = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_actions = nullptr;
    QPushButton* m_saveButton = nullptr;
    core::ui::CircularProgress* m_saveSpinner = nullptr;
};

// A drop-down in the look of the dialog's fields: outlined, an icon in front, its label inside
// until a choice is made and floating above it then, the rule's message under it.
class SaisieVisiteurChoice : public QWidget {
    Q_OBJECT
public:
    SaisieVisiteurChoice(const QString& label, const QString& icon,
                         const QList<QPair<QString, QString>>& choices, QWidget* parent = nullptr);

    QComboBox* combo() const { return m_combo; }
    // The value of the chosen entry; none while nothing is chosen.
    std::optional<QString> value() const;
    void setErrorText(const QString& error);
    QString errorText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_label;
    QString m_icon;
    QComboBox* m_combo = nullptr;
    QString m_error;
};

} // namespace members
