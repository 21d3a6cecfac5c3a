/*
 * Keeps a text box, and a status line if one is given, up to date with what a chosen PPF patch
 * holds and how it stands against a chosen map, by running MakePPF3 and ApplyPPF3 through the
 * platform. Typing restarts a pause timer. A pick, a map choice or refresh() starts a check at
 * once. start checks the choice, records the files' facts, and hands the tool runs to m_worker;
 * the closure that work returns shows the answer. A one-second watch reruns start when a held
 * input has ended or when the files or the problem no longer match what is shown.
 */
#include "gui/ppf/PatchFactsView.h"

#include "actions/steps/ChosenFile.h"
#include "core/AppPaths.h"
#include "core/InputChecks.h"
#include "core/PatchFacts.h"
#include "core/PathStyle.h"
#include "core/PpfTools.h"
#include "platform/desktop/HeldInput.h"
#include "platform/desktop/NativeText.h"
#include "platform/Platform.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace ozo {

namespace {

// How often the files are looked at for changes made outside the window.
constexpr int watchInterval = 1000;
// How long a check may take before the line says that it is checking.
constexpr int checkingAfter = 200;

// The line while no patch is chosen.
constexpr const char* nothingChosenLine = "Choose a PPF and a map to see whether the patch fits the map.";

// For example, 2048 becomes "2048 bytes".
std::string sizeWords(std::uint64_t bytes) { return std::to_string(bytes) + " bytes"; }

// What "MakePPF3 s" said of the patch: its facts, or one line that says
// why they are not known.
struct FactsAnswer {
    std::optional<ppf::PatchFacts> facts;
    std::string text;
};

// Tries each case in turn: a failed start; a zero status with output that readPatchFacts can read;
// the BadPatch status; any reason taken from the errors; and last the bare exit status. A zero
// status whose output cannot be read falls through to the reason lines.
FactsAnswer describe(Platform& platform, const std::string& patchPath, const std::string& patchName)
{
    const Result<CommandOutput> shown = platform.runForOutput(ppf::showPatchCommand(patchPath));
    if (!shown)
        return {std::nullopt, "The patch's facts cannot be read: MakePPF3 could not start (" + shown.reason() + ")."};
    if (shown->status == 0)
        if (auto facts = ppf::readPatchFacts(shown->output))
            return {facts, ppf::factsText(*facts)};
    const std::string reason(ppf::toolReason(shown->errors, "MakePPF3", patchPath));
    if (shown->status == static_cast<int>(ppf::Status::BadPatch))
        return {std::nullopt, patchName + " is not a readable PPF patch: " + reason + "."};
    if (!reason.empty())
        return {std::nullopt, patchName + " cannot be read: " + reason + "."};
    return {std::nullopt,
            patchName + " cannot be read: MakePPF3 ended with exit status " + std::to_string(shown->status) + "."};
}

} // namespace

PatchFactsView::PatchFactsView(Platform& platform, QPlainTextEdit* box, QLabel* standingLine, QObject* parent)
    : QObject(parent), m_platform(platform), m_box(box), m_line(standingLine), m_worker(this)
{
    m_typing.setSingleShot(true);
    m_typing.setInterval(typingPause);
    connect(&m_typing, &QTimer::timeout, this, &PatchFactsView::start);
    m_checking.setSingleShot(true);
    m_checking.setInterval(checkingAfter);
    connect(&m_checking, &QTimer::timeout, this, [this] {
        // Shown only if no answer has come after 200 ms and a map is named, so quick checks never
        // flash this line.
        if (m_worker.busy() && !m_mapName.isEmpty())
            showStanding(QStringLiteral("Checking ") + m_mapName + QStringLiteral(".map ..."));
    });
    m_watch.setInterval(watchInterval);
    connect(&m_watch, &QTimer::timeout, this, &PatchFactsView::watch);
    m_watch.start();
    showStanding(QString());
}

PatchFactsView::~PatchFactsView() = default;

void PatchFactsView::patchTextChanged(const QString& text)
{
    m_patchText = text;
    m_typing.start();
}

void PatchFactsView::patchChosen(const QString& text)
{
    m_patchText = text;
    m_typing.stop();
    start();
}

void PatchFactsView::mapChosen(const QString& name)
{
    m_mapName = name;
    // While a typing pause is running, its timeout will start a check that already uses the new
    // map, so starting now would only check twice.
    if (!m_typing.isActive())
        start();
}

void PatchFactsView::refresh()
{
    m_typing.stop();
    start();
}

void PatchFactsView::showFacts(const QString& text)
{
    // Setting the same text again would reset the box's cursor and scroll position for nothing.
    if (m_box->toPlainText() != text)
        m_box->setPlainText(text);
}

void PatchFactsView::showStanding(const QString& text)
{
    if (m_line)
        m_line->setText(text.isEmpty() ? QString::fromUtf8(nothingChosenLine) : text);
}

std::optional<PatchFactsView::Choice> PatchFactsView::choiceNow(QString& problem)
{
    Choice choice;
    const QString trimmed = m_patchText.trimmed();
    // Blank or placeholder text is not a problem, only no choice yet: it gives a Choice with an
    // empty patchPath, and start then clears the box.
    if (trimmed.isEmpty() || isPlaceholder(trimmed.toStdString()))
        return choice;
    auto native = toNativeExact(m_patchText);
    if (!native) {
        problem = fromNative(unrepresentableNameMessage(m_patchText));
        return std::nullopt;
    }
    const std::string path = steps::typedFile(m_platform, *native);
    // Checking pathExists before fileExists tells a missing path apart from one that exists but is
    // not a regular file, such as a folder.
    if (!m_platform.pathExists(path)) {
        problem = fromNative("There is no file at " + path + ".");
        return std::nullopt;
    }
    if (!m_platform.fileExists(path)) {
        problem = fromNative(path + " is not a regular file, so it is not read.");
        return std::nullopt;
    }
    const auto facts = m_platform.fileFacts(path);
    if (facts && facts->length > ppf::largestPatch) {
        problem = fromNative(path + " is " + sizeWords(facts->length)
                             + " long, too large to be a patch for a map, so it is not read.");
        return std::nullopt;
    }
    choice.patchPath = m_platform.spellingOnDisk(path);
    if (m_mapName.isEmpty())
        return choice;
    auto mapsFolder = resolveMapsFolder(m_platform.pathStyle(), m_platform.applicationFolder());
    auto name = toNativeExact(m_mapName);
    // Without a maps folder, or with a map name that cannot be written as native text, the patch
    // is still described but no map is judged.
    if (!mapsFolder || !name)
        return choice;
    // A map named Forest gives "Forest.map". The on-disk spelling replaces the built path only
    // once the file is known to exist.
    choice.mapName = *name + ".map";
    choice.mapsFolder = *mapsFolder;
    choice.mapPath = *mapsFolder + choice.mapName;
    choice.mapExists = m_platform.fileExists(choice.mapPath);
    if (choice.mapExists)
        choice.mapPath = m_platform.spellingOnDisk(choice.mapPath);
    return choice;
}

PatchFactsView::Seen PatchFactsView::seenNow(const Choice& choice)
{
    Seen seen;
    if (!choice.patchPath.empty())
        seen.patch = m_platform.fileFacts(choice.patchPath);
    if (!choice.mapPath.empty())
        seen.map = m_platform.fileFacts(choice.mapPath);
    return seen;
}

void PatchFactsView::start()
{
    // Nothing is looked at while the program's own command works on the files.
    if (heldInput::waiting()) {
        // m_deferred makes watch call start again once the wait is over.
        m_worker.forget();
        m_deferred = true;
        return;
    }
    m_deferred = false;
    m_checking.stop();
    QString problem;
    const std::optional<Choice> choice = choiceNow(problem);
    // A problem leaves its text in the box, and no choice leaves the box empty. m_seen is reset so
    // that watch does not compare against facts from an earlier choice.
    if (!choice || choice->patchPath.empty()) {
        m_worker.forget();
        m_seen = Seen();
        showFacts(problem);
        showStanding(QString());
        return;
    }
    // The line is then set to a single space rather than an empty text, because showStanding would
    // turn an empty text into the nothing-chosen line.
    m_seen = seenNow(*choice);
    // Until the answer comes, nothing of an earlier choice stays in view.
    if (m_line)
        m_line->setText(QStringLiteral(" "));
    if (choice->mapName.empty()) {
        showStanding(QStringLiteral("Choose a map to see how this patch stands against it."));
    } else if (!choice->mapExists) {
        showStanding(fromNative(ppf::missingMap(choice->mapName, choice->mapsFolder).line));
    } else {
        m_checking.start();
    }
    Platform& platform = m_platform;
    // The work gets its own copies of the choice and the patch name, so later changes to the
    // view's members cannot reach it.
    const Choice asked = *choice;
    const std::string patchName(lastComponent(platform.pathStyle(), asked.patchPath));
    m_worker.request([&platform, asked, patchName, this]() -> std::function<void()> {
        FactsAnswer facts = describe(platform, asked.patchPath, patchName);
        std::optional<ppf::StandingJudgement> standing;
        // ApplyPPF3 runs only when the patch's facts were read and the map file exists.
        if (facts.facts && asked.mapExists) {
            const Result<CommandOutput> judged =
                platform.runForOutput(ppf::judgePatchCommand(asked.mapPath, asked.patchPath));
            standing = judged ? ppf::judgeStanding(asked.mapName, asked.mapPath, judged->status, judged->errors,
                                                   facts.facts)
                              : ppf::StandingJudgement{ppf::Standing::Unknown,
                                                       "Could not check it against " + asked.mapName
                                                           + ": ApplyPPF3 could not start (" + judged.reason() + ")."};
        }
        const bool judgeable = asked.mapExists;
        return [this, facts = std::move(facts), standing, judgeable] {
            // An answer that arrives during a held input is dropped, and watch later redoes the
            // whole check.
            if (heldInput::waiting()) {
                m_deferred = true;
                return;
            }
            m_checking.stop();
            showFacts(fromNative(facts.text));
            // If the map exists but the patch's facts could not be read, the line falls back to
            // the nothing-chosen line. Without a map, the line that start set stays.
            if (standing)
                showStanding(fromNative(standing->line));
            else if (judgeable)
                showStanding(QString());
        };
    });
}

void PatchFactsView::watch()
{
    if (!m_box->isVisible() || heldInput::waiting())
        return;
    if (m_deferred) {
        start();
        return;
    }
    // During a typing pause the timer will call start itself, so the watch waits.
    if (m_typing.isActive())
        return;
    QString problem;
    const std::optional<Choice> choice = choiceNow(problem);
    // A choice with a patch restarts when the files' facts differ from m_seen, for example a patch
    // rewritten outside the program or one that has just appeared after an earlier problem. A
    // failed choice restarts when its problem text differs from the box, for example when a patch
    // that was shown has been deleted. A blank choice never restarts.
    if (choice ? !choice->patchPath.empty() && seenNow(*choice) != m_seen : m_box->toPlainText() != problem)
        start();
}

} // namespace ozo
