#pragma once

// The live-ticker reset: one run sends the whole running tournament to the central database
// again, object by object, on the database worker's thread while the window stays free; each
// object's line appears in the pane as it comes back. After the run the button closes the
// dialog; a run is not repeated in one opening.

#include <QDialog>

#include <functional>
#include <memory>

#include "model/ports/iladefortschrittport.h"
#include "utility/ttextuebersetzer.h"

namespace Ui {
class TLivetickerZuruecksetzenDlg;
}

inline const QString LivetickerZuruecksetzenKontext = QStringLiteral("LivetickerZuruecksetzen");

class TLivetickerZuruecksetzenDlg : public QDialog, public ILadeFortschrittPort
{
    Q_OBJECT

public:
    // Starts the run, which reports through the port it is given and calls aFertig at its end
    // (later, or at once); false when it could not start (the run is over then).
    using TLauf = std::function<bool(ILadeFortschrittPort&, std::function<void()> aFertig)>;

    explicit TLivetickerZuruecksetzenDlg(TLauf aLauf, QWidget* aParent = nullptr);
    ~TLivetickerZuruecksetzenDlg() override;

    // A run, or after one: closing.
    void BtnReinitLivetickerClick();
    // True once the run has ended; true while it runs.
    [[nodiscard]] bool Gelaufen() const { return FGelaufen; }
    [[nodiscard]] bool Laeuft() const { return FLaeuft; }

    // ---- ILadeFortschrittPort: the pane takes the lines ----
    void SetzeStatus(const QString&) override {}
    void MemoZeile(const QString& aZeile) override;
    void SetzeFortschritt(int, int, int) override {}
    void Verarbeiten() override;

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TLivetickerZuruecksetzenDlg> ui;

private:
    void TexteAnwenden();
    void LaufBeendet();

    TLauf FLauf;
    TTextUebersetzer FUebersetzer;
    bool FGelaufen = false;
    bool FLaeuft = false;
};
