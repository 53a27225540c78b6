/*
 * Performs one HTTP GET from the command line and prints the error text, response headers and body
 * as JSON. The request starts asynchronously, and a local event loop runs until the notify target
 * signals that it has finished.
 */
#include "cli/Commands.h"
#include "http/HttpGet.h"
#include "http/HttpNotifyTarget.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <QEventLoop>
#include <QJsonObject>

#include <cmath>

namespace zv::cli {

namespace {

// The request time-out in milliseconds: --timeout in seconds, else the setting "HTTP Timeout".
quint32 TimeoutMs(CliContext &ctx, const CliArgs &args)
{
    const QString option = QStringLiteral("--timeout");
    if (!args.Has(option)) {
        int seconds = ctx.settings.GetInt(section::Settings, key::HttpTimeout);
        // A setting outside 1..86400 seconds falls back to the setting's default.
        if (seconds <= 0 || seconds > 86400) // a request must end some time
            seconds = DefaultInt(section::Settings, key::HttpTimeout);
        return quint32(seconds) * 1000u;
    }
    bool ok = false;
    const double seconds = args.Value(option).toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > 86400)
        throw UsageError { QStringLiteral("--timeout needs a number of seconds above 0") };
    // Fractions are allowed: "2.5" gives 2500 ms, and "0.0004" rounds to 0 and is raised to 1 ms.
    // The upper bound of 86400 s gives 86,400,000 ms, which fits in quint32.
    return quint32(std::max(1.0, std::round(seconds * 1000)));
}

int Run(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(1, 1);
    const QString url = args.Required(0, QStringLiteral("URL"));
    const quint32 timeoutMs = TimeoutMs(ctx, args);

    CHttpNotifyTarget target;
    CHttpGet request;
    request.SetNotifyMessage(WM_HTTP_NOTIFY);
    request.SetProgress(false);
    request.SetNoRedirect(args.Has(QStringLiteral("--no-redirect")));
    // Without --content-type, "*" is passed.
    request.SetContentType(args.Value(QStringLiteral("--content-type"), QStringLiteral("*")));

    QEventLoop loop;
    // Connected before Start so that the finish signal is what ends loop.exec().
    QObject::connect(&target, &CHttpNotifyTarget::RequestFinished, &loop, &QEventLoop::quit);
    request.Start(url, timeoutMs, &target);
    loop.exec();

    QJsonObject result;
    result.insert(QStringLiteral("error"), request.GetError());
    result.insert(QStringLiteral("headers"), request.GetResponseHeaders());
    result.insert(QStringLiteral("body"), request.GetBody());
    // The JSON is printed even on failure; only the exit status tells success from error.
    PrintJson(ctx, QJsonDocument(result));
    return request.GetError().isEmpty() ? kExitOk : kExitError;
}

} // namespace

const Command &FetchCommand()
{
    static const Command command { "fetch",
        { { "--no-redirect" }, { "--content-type", "T" }, { "--timeout", "S" } },
        { "URL --no-redirect --content-type --timeout" }, &Run, kLargeData };
    return command;
}

} // namespace zv::cli
