#pragma once

// The worker of the task "Tamberin": tells the companion app's back-end about every match call,
// posted as a JSON document whose members keep the back-end's order.

#include <QByteArray>
#include <QVariantMap>

#include "net/taktionssender.h"

class TTamberinAppWorker : public TAktionsSender
{
    Q_OBJECT

public:
    // aParameter: the start's "URL".
    explicit TTamberinAppWorker(const QVariantMap& aParameter, QObject* aParent = nullptr);
    ~TTamberinAppWorker() override;

    // The compact JSON text of a call (action 114), members in the back-end's order.
    [[nodiscard]] static QByteArray SpielaufrufJSON(const TDatenbankAktion& aAktion);

protected:
    void Init() override;
    void Aufraeumen() override;
    bool AktionAusfuehren(const TDatenbankAktion& aAktion) override;
    TNxLogger* Logger() const override;

private:
    QString FUrl;
};
