#pragma once

// The task "Background": writes the tournament file and the result exports of the disciplines
// off the user-interface thread. The files arrive finished (built there from one consistent
// state); the worker writes each atomically and reports to the upload pane. After a
// preliminary-round export (message 6) and after the knock-out exports of a discipline
// (message 10) it asks the result upload (message 4) for the discipline when automatic upload
// is on, but only when every file of the export was written.

#include <QString>

#include <tl/expected.hpp>

#include "net/tworkertask.h"

struct TDateiInhalt;
struct TExportAuftrag;

class TBackgroundWorker : public TWorkerTask
{
    Q_OBJECT

public:
    // The context of the main window's translated texts the replies use.
    static QString TextKontext() { return QStringLiteral("FormTurnier"); }

    explicit TBackgroundWorker(QObject* aParent = nullptr);
    ~TBackgroundWorker() override;

    void Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext) override;

    // Message 5: the tournament file.
    void OMSaveTurnierAsXML(const TDateiInhalt& aDatei, const TNachrichtKontext& aKontext);
    // Messages 6, 13, 7 and 14: one export with its two replies.
    void OMSaveVorrundeAsXML(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext);
    void OMSaveVorrundeAsPDF(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext);
    void OMSaveKORundeAsXML(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext);
    void OMSaveKORundeAsPDF(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext);
    // Message 10: every knock-out export of a discipline, without replies unless one fails.
    void OMSaveAndUploadKORundenAsXML(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext);

    // The name of a knock-out bracket by its id (0 professional, 1 amateur, 2 newcomer); empty
    // for any other id.
    [[nodiscard]] static QString KORundenName(int aKORundenID, TSprache aSprache);

private:
    // One of the four exports with replies; aUpload: ask for the upload afterwards.
    void Exportieren(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext, const QString& aErsteAntwort,
                     const QString& aLetzteAntwort, const QString& aFehlerText, bool aUpload);
    // Writes the files of aAuftrag in order (every one, also after a failure); the failures
    // joined, or nothing.
    [[nodiscard]] tl::expected<void, QString> SchreibeDateien(const TExportAuftrag& aAuftrag) const;
    void Fehlgeschlagen(const QString& aText, const QString& aGrund);
    void UploadAnfordern(const TExportAuftrag& aAuftrag, const TNachrichtKontext& aKontext);
};

// The main window leaves its result-upload tab: builds the tournament file here, on the thread
// that owns the tournament, and hands it to the background task (message 5). Nothing while the
// task does not run; a tournament without a file is logged.
void PosteTurnierdateiSpeichern();
