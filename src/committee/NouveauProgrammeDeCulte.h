#pragma once

#include "core/session/ChurchName.h"

#include <QFrame>

#include <optional>

class QLabel;
class QScrollArea;

namespace core::ui {
class FilledButton;
class FilledTextField;
} // namespace core::ui

namespace committee {

// The form that adds one worship programme of the session church. Shown in an in-window dialog; a
// successful save closes that dialog with the result true, "Fermer" closes it with none.
class NouveauProgrammeDeCulte : public QFrame {
    Q_OBJECT
public:
    explicit NouveauProgrammeDeCulte(QWidget* parent = nullptr);

    bool isBusy() const { return m_isLoading; }
    std::optional<QString> nomEglise() const { return m_nomEglise.sessionText(); }
    // As large as its dialog allows: at most 600 by 700.
    QSize sizeHint() const override { return {600, 700}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _recupererNomEglise();
    core::ui::FilledTextField* _buildTextField(const QString& hint, const QString& icon, const QString& label,
                                               const QString& name);
    void _enregistrerProgramme();
    void _effacerChamps();
    void showMessage(const QString& message, bool success = false);
    void setBusy(bool busy);
    void closeWith(const std::optional<QVariant>& result);
    bool isClosed() const;

    core::SessionChurch m_nomEglise = core::SessionChurch::loading();
    bool m_isLoading = false;
    QWidget* m_form = nullptr;
    core::ui::FilledTextField* m_jourController = nullptr;
    core::ui::FilledTextField* m_libelleController = nullptr;
    core::ui::FilledTextField* m_heureController = nullptr;
    core::ui::FilledButton* m_saveButton = nullptr;
};

} // namespace committee
