#pragma once

// The client's connection dialog, shown while a client's main window is created: the user
// confirms or changes the data owner's address and port and connects, or quits the client.
// Anything but the connect button (the quit button, Escape, the window's frame) counts as
// cancelling, so a closed window never starts the link with an empty address.

#include <QDialog>
#include <QString>

#include <memory>

#include "utility/ttextuebersetzer.h"

namespace Ui {
class TClientVerbindenDlg;
}

inline const QString ClientVerbindenKontext = QStringLiteral("ClientVerbindenDlg");

class TClientVerbindenDlg : public QDialog
{
    Q_OBJECT

public:
    // The port used when the port text is no number.
    static constexpr int StandardPort = 1406;

    // FormCreate: the version and the configured address and port of the data owner.
    explicit TClientVerbindenDlg(QWidget* aParent = nullptr);
    ~TClientVerbindenDlg() override;

    [[nodiscard]] bool Abgebrochen() const { return FAbgebrochen; }
    [[nodiscard]] const QString& Server() const { return FServer; }
    [[nodiscard]] int Port() const { return FPort; }

    // Takes the address (without surrounding blanks) and the port, and closes.
    void ButtonVerbindenClick();
    // Cancels and closes.
    void BtnBeendenClick();

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TClientVerbindenDlg> ui;

protected:
    void reject() override;
    void showEvent(QShowEvent* aEreignis) override;

private:
    void TexteAnwenden();

    TTextUebersetzer FUebersetzer;
    bool FAbgebrochen = true;
    QString FServer;
    int FPort = 0;
};
