/*
 * Holds rules, built by a test, that say what a fake command line does to a FakePlatform's files.
 * Each Rule collects steps, and each step pairs a check made when the command starts with an
 * action run later through the outcome's effect. answer picks the matching rule and turns it into
 * a CommandOutcome.
 */
#include "support/ScriptedInterpreter.h"

#include "support/FakePlatform.h"

#include <algorithm>

namespace ozo::testing {

ScriptedInterpreter::Rule& ScriptedInterpreter::Rule::copies(std::string from, std::string to)
{
    // The check runs at the start; the action checks read-only again because an earlier step may
    // have changed it by then.
    m_steps.push_back(Step{[from, to](FakePlatform& files) { return files.hasFile(from) && !files.isReadOnly(to); },
                           [from, to](FakePlatform& files) {
                               if (files.isReadOnly(to))
                                   return; // Access is denied
                               if (auto facts = files.fileFacts(from))
                                   files.addFile(to, files.fileBytes(from), facts->modifiedSeconds);
                           }});
    return *this;
}

ScriptedInterpreter::Rule& ScriptedInterpreter::Rule::renames(std::string from, std::string to)
{
    // The result of renameFile is discarded: a step that cannot succeed already shows in the
    // status through its check.
    m_steps.push_back(Step{[from, to](FakePlatform& files) { return files.hasFile(from) && !files.hasFile(to); },
                           [from, to](FakePlatform& files) { (void)files.renameFile(from, to); }});
    return *this;
}

ScriptedInterpreter::Rule& ScriptedInterpreter::Rule::writes(std::string path, std::string bytes)
{
    // A write always counts as succeeding; the fake platform's own rules decide what actually
    // happens.
    m_steps.push_back(Step{[](FakePlatform&) { return true; },
                           [path, bytes](FakePlatform& files) { (void)files.writeFile(path, bytes); }});
    return *this;
}

ScriptedInterpreter::Rule& ScriptedInterpreter::Rule::does(std::function<void()> step)
{
    m_steps.push_back(Step{[](FakePlatform&) { return true; }, [step](FakePlatform&) { step(); }});
    return *this;
}

ScriptedInterpreter::Rule& ScriptedInterpreter::Rule::exitsWith(int status)
{
    m_exitStatus = status;
    return *this;
}

ScriptedInterpreter::Rule& ScriptedInterpreter::Rule::doesNotStart(std::string why)
{
    m_starts = false;
    m_whyNotStarted = std::move(why);
    return *this;
}

ScriptedInterpreter::Rule& ScriptedInterpreter::on(std::string prefix)
{
    m_rules.emplace_back();
    m_rules.back().m_prefix = std::move(prefix);
    return m_rules.back();
}

CommandOutcome ScriptedInterpreter::answer(const std::string& commandLine, FakePlatform& files) const
{
    // Searching from the back makes the last added matching rule win: after on("copy") and
    // on("copy a"), the line "copy a b" gets the second. A line shorter than a prefix never
    // matches it.
    const auto rule = std::find_if(m_rules.rbegin(), m_rules.rend(), [&](const Rule& r) {
        return commandLine.compare(0, r.m_prefix.size(), r.m_prefix) == 0;
    });
    if (rule == m_rules.rend())
        return CommandOutcome{};
    if (!rule->m_starts)
        return notStarted(rule->m_whyNotStarted);
    const bool stepsSucceed = std::all_of(rule->m_steps.begin(), rule->m_steps.end(),
                                          [&](const Rule::Step& step) { return step.succeeds(files); });
    // An explicit status wins; otherwise the status is 0 when every check passed and 1 when any
    // failed (all_of stops at the first failure).
    CommandOutcome outcome = exitedWith(rule->m_exitStatus >= 0 ? rule->m_exitStatus : stepsSucceed ? 0 : 1);
    // The steps are copied into the effect, but files is captured by reference and must outlive
    // the outcome.
    outcome.effect = [steps = rule->m_steps, &files] {
        for (const auto& step : steps)
            step.run(files);
    };
    return outcome;
}

} // namespace ozo::testing
