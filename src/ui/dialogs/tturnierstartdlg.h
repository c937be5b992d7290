#pragma once

// The start screen of the instance that owns the data: one button per way into the program,
// the language, the test environment and the player-register tools. It closes with the chosen
// way as Auswahl(); the language, the test environment and the register tools take effect
// while it stays open.

#include <QDialog>

#include <functional>
#include <memory>

#include "utility/ttextuebersetzer.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;

namespace Ui {
class TTurnierstartDlg;
}

inline const QString TurnierstartKontext = QStringLiteral("TurnierstartDlg");

// The values of Auswahl().
enum TurnierstartAuswahl : int {
    AuswahlBeenden = -1,
    AuswahlNeuesTurnier = 0,
    AuswahlTurnierdatei = 1,
    AuswahlWiederherstellen = 2,
    AuswahlNeueVoranmeldungen = 3,
    AuswahlVoranmeldungenBearbeiten = 4,
};

class TTurnierstartDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TTurnierstartDlg(QWidget* aParent = nullptr);
    ~TTurnierstartDlg() override;

    // Reads the program's state the screen shows (version, the central database's state and
    // menu, the test environment) again: for a screen built before it is shown.
    void Auffrischen();

    // The way chosen; AuswahlBeenden until a button chose one (also after the close box).
    [[nodiscard]] int Auswahl() const { return FAuswahl; }
    void SetAuswahl(int aValue) { FAuswahl = aValue; }

    // "Spielerliste synchronisieren": the start-up window's synchronisation of the player
    // register (set by the main window; empty: the entry does nothing).
    void SetSpielerlisteSynchronisieren(std::function<void()> aAktion) { FSynchronisieren = std::move(aAktion); }
    // "Spielerdatei importieren": the player import dialog, modal.
    void SetSpielerdateiImportieren(std::function<void()> aAktion) { FImportieren = std::move(aAktion); }

    // The test environment on or off: the menu entry and the box follow (without running their
    // handlers), the data hub switches its folders and reads the pre-registrations again.
    void SetTestumgebung(bool aTest);
    // The tooltip panel with aText at aPunkt (client coordinates); (-1, -1) centres it.
    void ShowToolTip(const QPoint& aPunkt, const QString& aText);
    void HideToolTip();

    // The active language of the program (the translation module and every translator that
    // follows it) and of this screen.
    void SpracheWaehlen(TSprache aSprache);
    void SetSprache(TSprache aSprache);

    [[nodiscard]] QMenuBar* Menue() const { return FMenue; }
    [[nodiscard]] QAction* MenuItem(const char* aName) const;
    [[nodiscard]] QMenu* Menu(const char* aName) const;
    [[nodiscard]] QFrame* PnlTooltip() const { return FPnlTooltip; }
    [[nodiscard]] QLabel* LblTooltip() const { return FLblTooltip; }

    std::unique_ptr<Ui::TTurnierstartDlg> ui;

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEreignis) override;

private:
    void FormCreate();
    void MenueAufbauen();
    void Waehle(int aAuswahl);
    void BtnLadenClick();
    void SpielerlisteSynchronisierenClick();
    void SpielerdateiImportierenClick();
    void TexteAnwenden();

    TTextUebersetzer FUebersetzer;
    int FAuswahl = AuswahlBeenden;
    // The central database answered at start-up and the connection is active.
    bool FOnline = false;
    QMenuBar* FMenue = nullptr;
    QAction* FMenuItemTestdatenbank = nullptr;
    QAction* FMenuItemSynchronisieren = nullptr;
    QFrame* FPnlTooltip = nullptr;
    QLabel* FLblTooltip = nullptr;
    std::function<void()> FSynchronisieren;
    std::function<void()> FImportieren;
};
