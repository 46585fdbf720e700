#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace core::ui {
class FilledButton;
class OutlinedField;
} // namespace core::ui

namespace youth {

// The entry of due types for the session church: a label, a whole amount and a year. It stays open
// after a save, ready for the next type, and says each save through `saved`.
class SaisieTypeCotisationScreenYULMARODovuduz : public QWidget {
    Q_OBJECT
public:
    explicit SaisieTypeCotisationScreenYULMARODovuduz(QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }

signals:
    void saved();

private:
    void _loadEgliseLocale();
    void _selectYear();
    void _ajouterTypeCotisation();
    void setBusy(bool busy);
    void showMessage();

    core::ui::OutlinedField* m_libelle = nullptr;
    core::ui::OutlinedField* m_montant = nullptr;
    core::ui::OutlinedField* m_annee = nullptr;
    core::ui::FilledButton* m_save = nullptr;
    QLabel* m_message = nullptr;
    bool m_busy = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_egliseLocale;
};

} // namespace youth
