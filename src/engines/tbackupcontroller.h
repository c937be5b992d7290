#pragma once

// The single door through which a change of the running tournament leaves the engines: every
// action record is handed to AktionAusfuehren, which decides by the action number which
// workers receive it (central database, journal, streaming, app, multi-user clients) and posts
// each of them its own copy. A reference-counted singleton; user-interface thread only.

#include <QThread>

class TDatenbankAktion;
class TTurnier;

class TBackupController
{
public:
    TBackupController(const TBackupController&) = delete;
    TBackupController& operator=(const TBackupController&) = delete;
    ~TBackupController();

    // The one instance (built on the first call, on the calling thread, which becomes its
    // owner thread); counts one reference.
    static TBackupController* Create();
    // Releases one reference; the last one destroys the instance.
    void Free();
    // References not yet released (0 while no instance exists).
    [[nodiscard]] static int Referenzzaehler();

    // The running tournament the dispatcher belongs to (not owned); set when it is created.
    [[nodiscard]] TTurnier* Turnier() const { return FTurnier; }
    void SetTurnier(TTurnier* aTurnier) { FTurnier = aTurnier; }

    // Hands aAktion to its receivers, in this order: the database worker (data owner with the
    // central database), the status worker (the journal line), the streaming and the app
    // worker (when they run, on the data owner), and on a multi-user data owner the
    // multi-user server (the time-prefixed line). Numbers without a routine do nothing.
    void AktionAusfuehren(const TDatenbankAktion& aAktion);

private:
    TBackupController();

    TTurnier* FTurnier = nullptr;
    QThread* FBesitzer = nullptr;
};

// The one dispatcher, nullptr before the first Create and after the last Free.
[[nodiscard]] TBackupController* GBackupController();

// The database worker has set aside aAktion for good: when it is a team's registration of the
// tournament loaded now, the team is no longer the worker's to register (the pre-registration
// sync registers it again). User-interface thread.
void AnmeldungVomWorkerZurueck(const TDatenbankAktion& aAktion);
