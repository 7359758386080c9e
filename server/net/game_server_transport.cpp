// The server's transport and keeping: TLS on the listening socket, backups of the database.
#include "backup.h"
#include "game_server.h"
#include "net/message_builder.h"
#include "net/tls_trust.h"
#include "protocol.h"
#include "tls.h"
#include <QDir>

namespace halvora::server {

// Builds the TLS setup from the certificate and key named in the settings. On success it stores
// the certificate's fingerprint, caps handshakes in flight at maxConnections, and gives the
// listener a framed NeedsTls alert for clients that connect without TLS. On failure it returns
// false with the reason and leaves the listener unchanged.
bool GameServer::startTls(QString* error) {
    // Relative paths resolve against the data folder. An empty path stays empty instead of turning
    // into the folder itself.
    auto resolve = [this](const QString& path) {
        return path.isEmpty() ? path : QDir(options_.dataDir).absoluteFilePath(path);
    };
    QString why;
    const auto configuration = ServerTlsConfiguration(
        options_.dataDir, resolve(settings_.tlsCertificate), resolve(settings_.tlsKey), &why);
    if (!configuration) {
        if (error)
            *error = why;
        return false;
    }
    tlsFingerprint_ = CertificateFingerprint(configuration->localCertificate());
    listener_.setTls(*configuration);
    listener_.setMaxHandshakes(settings_.maxConnections);
    const std::string_view text = text::NeedsTls;
    listener_.setPlainRefusal(
        MessageBuilder(out::AlertMsg)
            .text(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())))
            .take());
    return true;
}

QString GameServer::backUp(QString* error) {
    QString why;
    const QString path = MakeBackup(options_.dataDir, settings_.backupKeep, &why);
    // An empty path means no backup was made, and the reason is passed back only then.
    if (path.isEmpty() && error)
        *error = why;
    return path;
}

} // namespace halvora::server
