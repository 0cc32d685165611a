/*
 * Checks undo and redo at two levels. A CommandList runs its commands as one step, and a
 * CommandManager keeps the steps with a position that marks the last one done. The commands edit a
 * shared string, so comparing that string shows which of them ran and in what order. Steps are
 * handed to the manager already done: it records them without running them again.
 */
#include "CommandManager.h"

#include "Archive.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Appends its letter to a shared text on Do and removes it on Undo, so the text is the model state.
class AppendCommand : public CommandBase {
public:
    // The log is optional, and the answer is what Do returns, whatever it did to the text. Neither
    // pointer is owned, so the text and the log must outlive the command.
    AppendCommand(std::string* model, char letter, std::vector<std::string>* log = nullptr, bool answer = true)
        : m_model(model), m_letter(letter), m_log(log), m_answer(answer)
    {
    }
    bool Do() override
    {
        if (m_log)
            m_log->push_back(std::string("do ") + m_letter);
        *m_model += m_letter;
        return m_answer;
    }
    bool Undo() override
    {
        if (m_log)
            m_log->push_back(std::string("undo ") + m_letter);
        // Takes the last occurrence, so undoing in reverse order restores the text even with
        // repeated letters. If the letter is missing, rfind gives npos and erase throws
        // std::out_of_range.
        m_model->erase(m_model->rfind(m_letter), 1);
        return true;
    }
    std::string Describe() override { return std::string("Add ") + m_letter; }

private:
    std::string* m_model;
    char m_letter;
    std::vector<std::string>* m_log;
    bool m_answer;
};

class ThrowingCommand : public CommandBase {
public:
    bool Do() override { throw std::runtime_error("do failed"); }
    bool Undo() override { throw std::runtime_error("undo failed"); }
    std::string Describe() override { return "Throw"; }
};

class RunListener : public CommandListEventReceiver {
public:
    void OnBegin(CommandList*) override { log.push_back("begin"); }
    void OnEnd(CommandList*) override { log.push_back("end"); }
    std::vector<std::string> log;
};

// A step as an edit records it: its commands already done.
CommandListPtr DoneStep(std::string* model, const std::string& letters)
{
    // Each letter becomes one command, so "ab" is a single step of two commands.
    auto list = std::make_shared<CommandList>();
    for (char c : letters) {
        auto command = std::make_shared<AppendCommand>(model, c);
        // Must run here, because adding the step to a manager does not change the text.
        command->Do();
        list->Add(command);
    }
    return list;
}

TEST(CommandList, DoRunsAllAndOrsTheAnswersUndoRunsBackwards)
{
    std::string model;
    std::vector<std::string> log;
    CommandList list;
    RunListener listener;
    list.AddReceiver(&listener);
    EXPECT_FALSE(list.Add(nullptr));
    // The answers are false, true, false, so neither the first nor the last one alone would give
    // the true expected from Do.
    list.Add(std::make_shared<AppendCommand>(&model, 'a', &log, false));
    list.Add(std::make_shared<AppendCommand>(&model, 'b', &log, true));
    list.Add(std::make_shared<AppendCommand>(&model, 'c', &log, false));
    EXPECT_TRUE(list.Do());
    EXPECT_EQ(model, "abc");
    EXPECT_TRUE(list.Undo());
    EXPECT_EQ(model, "");
    EXPECT_EQ(log, (std::vector<std::string>{"do a", "do b", "do c", "undo c", "undo b", "undo a"}));
    // The receiver hears one begin and one end for each whole run, not for each command.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"begin", "end", "begin", "end"}));
    EXPECT_EQ(list.Describe(), "<Add a><Add b><Add c>");
    EXPECT_EQ(CommandList().Describe(), "");
}

TEST(CommandList, ThrowingCommandStillSendsOnEnd)
{
    std::string model;
    CommandList list;
    RunListener listener;
    list.AddReceiver(&listener);
    list.Add(std::make_shared<AppendCommand>(&model, 'a'));
    list.Add(std::make_shared<ThrowingCommand>());
    // Do appends the letter before it reaches the throwing command; Undo meets that command first.
    // The end notice must go out in both cases, or a receiver would stay in its begun state.
    EXPECT_THROW(list.Do(), std::runtime_error);
    EXPECT_THROW(list.Undo(), std::runtime_error);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

TEST(CommandManager, NewManagerHasNothingToUndoOrRedo)
{
    CommandManager manager;
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_FALSE(manager.CanRedo());
    EXPECT_FALSE(manager.Undo());
    EXPECT_FALSE(manager.Redo());
    EXPECT_FALSE(manager.AddCommand(nullptr));
    // -1 means that no step is done; otherwise the position is the index of the last done step.
    EXPECT_EQ(manager.GetPosition(), -1);
}

TEST(CommandManager, RecordingAfterUndoDropsTheUndoneSteps)
{
    std::string model;
    CommandManager manager;
    auto a = DoneStep(&model, "a");
    manager.AddCommand(a);
    manager.AddCommand(DoneStep(&model, "b"));
    manager.AddCommand(DoneStep(&model, "c"));
    EXPECT_TRUE(manager.Undo());
    EXPECT_TRUE(manager.Undo());
    EXPECT_EQ(model, "a");
    EXPECT_EQ(manager.GetPosition(), 0);
    auto d = DoneStep(&model, "d");
    // Position 0 leaves b and c undone, and recording d removes them, so d takes index 1.
    manager.AddCommand(d);
    EXPECT_EQ(model, "ad");
    EXPECT_EQ(manager.GetSteps(), (std::vector<CommandListPtr>{a, d}));
    EXPECT_EQ(manager.GetPosition(), 1);
    EXPECT_FALSE(manager.CanRedo());
}

TEST(CommandManager, DroppingTheUndoneStepsKeepsTheDoneOnesAndWaitsForAnOpenGroup)
{
    std::string model;
    CommandManager manager;
    auto a = DoneStep(&model, "a");
    manager.AddCommand(a);
    auto step = DoneStep(&model, "b");
    // Watches the step without keeping it alive, to show that the manager really lets go of it.
    const std::weak_ptr<CommandList> b = step;
    manager.AddCommand(step);
    // Our own reference has to go first, or the step could not expire below.
    step.reset();
    manager.AddCommand(DoneStep(&model, "c"));
    manager.Undo();
    manager.Undo();
    manager.DropUndone();
    EXPECT_TRUE(b.expired());
    EXPECT_EQ(manager.GetSteps(), (std::vector<CommandListPtr>{a}));
    EXPECT_EQ(manager.GetPosition(), 0);
    EXPECT_FALSE(manager.CanRedo());
    EXPECT_EQ(model, "a");
    // With nothing undone a second call changes nothing.
    manager.DropUndone();
    EXPECT_EQ(manager.GetSteps(), (std::vector<CommandListPtr>{a}));

    // While a group is open the undone steps stay: a cancelled group leaves them to be redone.
    manager.AddCommand(DoneStep(&model, "d"));
    manager.Undo();
    manager.BeginGroup();
    manager.DropUndone();
    manager.CancelGroup();
    EXPECT_TRUE(manager.Redo());
    EXPECT_EQ(model, "ad");
}

TEST(CommandManager, UndoRedoRoundTripsReturnTheSameState)
{
    std::string model;
    CommandManager manager;
    for (const char* letters : {"ab", "c", "de"})
        manager.AddCommand(DoneStep(&model, letters));
    const std::string done = model;
    // Undo returns false once no done step is left, which ends the loop; Redo does the same at the
    // other end.
    while (manager.Undo()) {
    }
    EXPECT_EQ(model, "");
    while (manager.Redo()) {
    }
    EXPECT_EQ(model, done);
    EXPECT_FALSE(manager.Redo());
    EXPECT_TRUE(manager.Undo());
    EXPECT_TRUE(manager.Redo());
    EXPECT_EQ(model, done);
}

TEST(CommandManager, GroupRecordsOneStepOrNone)
{
    std::string model;
    CommandManager manager;
    manager.AddCommand(DoneStep(&model, "x"));
    manager.BeginGroup();
    manager.AddCommand(DoneStep(&model, "a"));
    manager.AddCommand(DoneStep(&model, "b"));
    EXPECT_EQ(manager.GetCount(), 1u);
    // The earlier step x is done, but it cannot be undone while a group is open.
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_FALSE(manager.Undo());
    manager.EndGroup();
    EXPECT_EQ(manager.GetCount(), 2u);
    // One undo takes back both a and b, as the group became a single step.
    EXPECT_TRUE(manager.Undo());
    EXPECT_EQ(model, "x");

    manager.BeginGroup();
    manager.AddCommand(DoneStep(&model, "c"));
    // Cancelling undoes the c already done and records nothing. The undone group from before
    // stays, so the count is still 2.
    manager.CancelGroup();
    EXPECT_EQ(model, "x");
    EXPECT_EQ(manager.GetCount(), 2u);

    manager.BeginGroup();
    // A group closed without commands leaves no empty step behind.
    manager.EndGroup();
    EXPECT_EQ(manager.GetCount(), 2u);
    manager.BeginGroup();
    manager.CancelGroup();
    EXPECT_EQ(model, "x");
    EXPECT_FALSE(manager.IsGroupOpen());
}

TEST(CommandManager, RecordStoresCountAndPositionAndReadClampsPosition)
{
    std::string model;
    CommandManager manager;
    manager.AddCommand(DoneStep(&model, "a"));
    manager.AddCommand(DoneStep(&model, "b"));
    manager.Undo();
    CArchive out(CArchive::store);
    SerializeArchive sa(out, DocFormat::kCurrent);
    manager.Serialize(sa);
    // Two 32-bit numbers, low byte first: count 2 and position 0. The steps themselves are not
    // written.
    EXPECT_EQ(out.GetData(), (std::vector<std::uint8_t>{2, 0, 0, 0, 0, 0, 0, 0}));

    // A position past the (empty) history must not let the next record pad it with empty steps.
    CommandManager loaded;
    // Claims two steps and position 5, but no steps come with it, so the position falls back to
    // -1.
    CArchive in(CArchive::load, {2, 0, 0, 0, 5, 0, 0, 0});
    SerializeArchive sin(in, DocFormat::kCurrent);
    loaded.Serialize(sin);
    EXPECT_EQ(loaded.GetPosition(), -1);
    loaded.AddCommand(DoneStep(&model, "c"));
    EXPECT_EQ(loaded.GetCount(), 1u);
    EXPECT_TRUE(loaded.Undo());
}

} // namespace
