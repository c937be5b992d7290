#pragma once

// The live-ticker reset: one run sends the whole running tournament to the central database
// again, object by object, on this thread; each object's line appears in the pane as it is
// sent. After the run the button closes the dialog; a run is not repeated in one opening.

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
    // The run, reporting through the port it is given.
    using TLauf = std::function<void(ILadeFortschrittPort&)>;

    explicit TLivetickerZuruecksetzenDlg(TLauf aLauf, QWidget* aParent = nullptr);
    ~TLivetickerZuruecksetzenDlg() override;

    // A run, or after one: closing.
    void BtnReinitLivetickerClick();
    // True once the run has ended.
    [[nodiscard]] bool Gelaufen() const { return FGelaufen; }

    // ---- ILadeFortschrittPort: the pane takes the lines ----
    void SetzeStatus(const QString&) override {}
    void MemoZeile(const QString& aZeile) override;
    void SetzeFortschritt(int, int, int) override {}
    void Verarbeiten() override;

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TLivetickerZuruecksetzenDlg> ui;

private:
    void TexteAnwenden();

    TLauf FLauf;
    TTextUebersetzer FUebersetzer;
    bool FGelaufen = false;
};
