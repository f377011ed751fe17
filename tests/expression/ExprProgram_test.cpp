// The flat program of a formula against the tree walk: both must leave the same bits (value,
// first result slot, variables and probe marks) for every tree, and a program must never
// outlive a change of its tree.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ExprTestSupport.h"
#include "support/TestValues.h"

namespace {

uint64_t BitsOf(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double FromBits(uint64_t bits)
{
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Values of the main variable: the poles of the language's functions (0, +-1, pi/2, pi), values
// out of their domains (negative for roots and logarithms, beyond +-1 for the inverse sines),
// both zeros, the millionth around 0 where sign and absDiff change, the extremes, infinities and
// NaN.
const double kSpread[] = {-1e300, -1e6,  -10.0, -kPi,  -2.0, -1.5,    -1.0,      -0.5, -1e-7, -0.0,
                          0.0,    5e-7,  1e-6,  0.5,   1.0,  kPi / 2, 2.0,       3.0,  kPi,   10.0,
                          1e6,    1e300, kInf,  -kInf, kNaN, 0.75,    1.0000005, -3.5};

// The field kinds a text is parsed under: detected, constants, in x, in t, and x or t over the
// curves f, g and h.
constexpr ExprVarFlags kFieldFlags[] = {0, 1, 3, 5, 0x73, 0x75};

// What one evaluation leaves: its value, the first result slot, x, t, and the probe mark of
// every node.
struct Outcome {
    uint64_t value = 0;
    uint64_t result = 0;
    uint64_t x = 0;
    uint64_t t = 0;
    std::vector<uint8_t> marks;

    bool operator==(const Outcome&) const = default;
};

std::vector<ExprNode*> NodesOf(ExprNode* tree)
{
    std::vector<ExprNode*> nodes;
    WalkExprTree(tree, [&nodes](ExprNode* node) {
        nodes.push_back(node);
        return true;
    });
    return nodes;
}

bool HasCurveLeaf(ExprNode* tree)
{
    for (const ExprNode* node : NodesOf(tree))
        if (IsExprCurveSlot(node->valueSlot)) return true;
    return false;
}

bool HasProbeCode(ExprNode* tree)
{
    for (const ExprNode* node : NodesOf(tree))
        if (node->opCode == kExprOpAbs ||
            (node->opCode >= kExprOpSign && node->opCode <= kExprOpSignDiff))
            return true;
    return false;
}

// The slots a formula reads besides its variable, set to values that reach into the
// functions' poles and domains.
void SetSlots()
{
    ExprValueSlots& s = gExprValueSlots;
    s.x = 0.25;
    s.t = -0.75;
    s.a = 2.0;
    s.b = -0.5;
    s.c = 0.0;
    for (int bank = 0; bank < kExprBankCount; ++bank) {
        for (int slot = 0; slot < kExprBankSlotCount; ++slot) {
            s.curveBanks[bank][slot] = 1.5 - bank - 0.75 * slot;
            s.probeBanks[bank][slot] = -0.5 + bank * 0.25 + slot;
        }
    }
}

// Compares the program and the walk on trees, and keeps what differed.
class Differential {
public:
    // Every evaluation of the tree at the spread, with and without a sign probe and, for trees
    // on the curve banks, with the probe marks set before it.
    void CompareTree(ExprNode* tree, const std::string& label)
    {
        const bool curves = HasCurveLeaf(tree);
        // The marks change only where a probe or a mark is set: watched on such trees alone.
        watchMarks_ = curves || HasProbeCode(tree);
        double probe = 0.75;
        for (double* probePointer : {static_cast<double*>(nullptr), &probe}) {
            tree->SetSignProbe(probePointer);
            for (const bool marked : {false, true}) {
                if (marked && !curves) continue;
                for (double at : kSpread) {
                    Compare(tree, marked, label, at);
                    if (probePointer != nullptr) {
                        probe = at;  // the probe at the point itself, at NaN and at the poles too
                        Compare(tree, marked, label + " probed there", at);
                        probe = 0.75;
                    }
                }
                Compare(tree, marked, label + " (EvaluateExpr)", std::nullopt);
            }
            ++probed_;
        }
        tree->SetSignProbe(nullptr);
    }

    void Report() const
    {
        EXPECT_TRUE(differences_.empty()) << differences_.size() << " differences, the first:\n"
                                          << Join(differences_, 20);
    }

    bool Saw(uint64_t bits) const { return seen_.count(bits) != 0; }
    bool SawNaN() const { return sawNaN_; }
    int compared() const { return compared_; }

private:
    static std::string Join(const std::vector<std::string>& lines, std::size_t most)
    {
        std::string text;
        for (std::size_t i = 0; i < lines.size() && i < most; ++i) text += lines[i] + "\n";
        return text;
    }

    Outcome Evaluate(ExprNode* tree, bool marked, std::optional<double> at, bool program)
    {
        SetSlots();
        if (watchMarks_) tree->SetUseProbeBank(marked);
        gExprValueSlots.results[0] = 12345.0;  // shows whether the evaluation wrote it
        Outcome outcome;
        double value = 0.0;
        if (at.has_value())
            value = program ? EvaluateExprAt(tree, *at) : EvaluateExprAtByWalk(tree, *at);
        else
            value = program ? EvaluateExpr(tree) : EvaluateExprByWalk(tree);
        outcome.value = BitsOf(value);
        outcome.result = BitsOf(gExprValueSlots.results[0]);
        outcome.x = BitsOf(gExprValueSlots.x);
        outcome.t = BitsOf(gExprValueSlots.t);
        if (watchMarks_)
            for (const ExprNode* node : NodesOf(tree)) outcome.marks.push_back(node->useProbeBank);
        return outcome;
    }

    void Compare(ExprNode* tree, bool marked, const std::string& label, std::optional<double> at)
    {
        const Outcome program = Evaluate(tree, marked, at, true);
        const Outcome walk = Evaluate(tree, marked, at, false);
        ++compared_;
        const double value = FromBits(walk.value);
        sawNaN_ = sawNaN_ || std::isnan(value);
        seen_.insert(walk.value);
        if (program == walk) return;
        std::ostringstream text;
        text << label << (marked ? " marked" : "") << " at "
             << (at.has_value() ? std::to_string(*at) : "the slot") << ": program "
             << FromBits(program.value) << " (" << std::hex << program.value << "), walk " << value
             << " (" << walk.value << ")" << std::dec
             << (program.result != walk.result ? ", result slot differs" : "")
             << (program.x != walk.x || program.t != walk.t ? ", variable differs" : "")
             << (program.marks != walk.marks ? ", marks differ" : "");
        differences_.push_back(text.str());
    }

    std::vector<std::string> differences_;
    bool watchMarks_ = false;
    std::set<uint64_t> seen_;
    bool sawNaN_ = false;
    int compared_ = 0;
    int probed_ = 0;
};

// The trees a text gives under the flags: the parsed root, its first and second derivatives and
// a simplified copy; for a text that does not parse, the tree the parse left, compiled by hand
// (operators missing operands or with surplus ones).
void CompareText(Differential& differential, const std::string& text, ExprVarFlags flags)
{
    ExprNode root;
    root.SetFlags(flags);
    ClearExprErrors();
    const std::string label = "\"" + text + "\" under flags " + std::to_string(flags);
    if (!ParseExprNoTitle(root, text)) {
        EXPECT_EQ(root.program, nullptr) << label;
        if (root.children.empty()) return;
        root.valid = 1;
        if (CompileExprProgram(root)) differential.CompareTree(&root, label + " unparsed");
        return;
    }
    EXPECT_NE(root.program, nullptr) << label;
    differential.CompareTree(&root, label);
    ExprTree first(DifferentiateByMainVariable(&root));
    if (first->valid == 1) {
        EXPECT_NE(first->program, nullptr) << label;
        differential.CompareTree(first.get(), label + " first derivative");
        ExprTree second(DifferentiateByMainVariable(first.get()));
        if (second->valid == 1)
            differential.CompareTree(second.get(), label + " second derivative");
    }
    ExprTree copy(CloneExpr(&root));
    SimplifyExpr(copy.get(), flags == 5 || flags == 0x75 ? &gExprValueSlots.t : &gExprValueSlots.x);
    EXPECT_NE(copy->program, nullptr) << label;
    differential.CompareTree(copy.get(), label + " simplified copy");
}

// The string literals of the engine's test sources: every formula of their tables (and their
// messages, which simply do not parse).
std::vector<std::string> TestTableTexts()
{
    const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    std::vector<std::string> texts;
    const std::filesystem::path folder =
        std::filesystem::path(SORVANE_SOURCE_DIR) / "tests/expression";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream file(entry.path());
        const std::string source((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
        for (auto match = std::sregex_iterator(source.begin(), source.end(), literal);
             match != std::sregex_iterator(); ++match) {
            const std::string quoted = (*match)[1];
            std::string text;
            for (std::size_t i = 0; i < quoted.size(); ++i) {
                if (quoted[i] == '\\' && i + 1 < quoted.size()) {
                    const char escaped = quoted[++i];
                    text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
                } else {
                    text += quoted[i];
                }
            }
            texts.push_back(text);
        }
    }
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

std::vector<std::string> FuzzCorpusTexts()
{
    std::vector<std::string> texts;
    const std::filesystem::path folder =
        std::filesystem::path(SORVANE_SOURCE_DIR) / "fuzz/corpus/formula";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        texts.emplace_back((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Random formulas of the language from a seed: operators, implicit products, signs, brackets
// and every function of the table in each of its written forms, over x, t, a, b, c, e, pi, the
// curves and numbers near the power rule's integers.
class FormulaGenerator {
public:
    explicit FormulaGenerator(uint32_t seed) : random_(seed)
    {
        InitExprTables();
        for (const auto& [name, entry] : ExprFunctionTable) {
            if (name == "nsqrt" || ExprFunctionArgCount(entry) == 0) continue;
            functions_.push_back({name, entry});
        }
    }

    std::string Formula() { return Expression(4); }

private:
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    std::string Atom()
    {
        static const char* const kAtoms[] = {
            "x",    "x",  "x", "t",    "a",         "b",         "c",         "e",
            "\\pi", "f",  "g", "h",    "0",         "1",         "2",         "3",
            "0.5",  "10", "4", "1000", "2.0000005", "1.9999995", "0.0000005", "0.999"};
        return kAtoms[Pick(static_cast<int>(std::size(kAtoms)))];
    }

    std::string Expression(int depth)
    {
        if (depth == 0 || Pick(4) == 0) return Atom();
        const std::string a = Expression(depth - 1);
        switch (Pick(10)) {
            case 0:
                return a + "+" + Expression(depth - 1);
            case 1:
                return a + "-" + Expression(depth - 1);
            case 2:
                return a + "*" + Expression(depth - 1);
            case 3:
                return a + "/" + Expression(depth - 1);
            case 4:
                return "(" + a + ")^{" + Expression(depth - 1) + "}";
            case 5:
                return "(" + a + ")(" + Expression(depth - 1) + ")";
            case 6:
                return "-(" + a + ")";
            case 7:
                return Pick(2) == 0 ? "(" + a + ")" : "2" + Atom();
            default:
                return Function(a, depth);
        }
    }

    std::string Function(const std::string& a, int depth)
    {
        const auto& [name, entry] =
            functions_[static_cast<std::size_t>(Pick(static_cast<int>(functions_.size())))];
        if (ExprFunctionArgCount(entry) == 1) {
            if ((entry.flags & kExprFuncBraced) != 0) return name + "{" + a + "}";
            return Pick(2) == 0 ? name + "(" + a + ")" : name + "{" + a + "}";
        }
        const std::string b = Expression(depth - 1);
        if (name.back() == '^') return name + "{" + b + "}(" + a + ")";
        if (name == "\\log_") return name + "{" + b + "}{" + a + "}";
        if (name == "\\sqrt") return "\\sqrt[" + b + "]{" + a + "}";
        return name + "{" + a + "}{" + b + "}";
    }

    std::mt19937 random_;
    std::vector<std::pair<std::string, ExprFunctionEntry>> functions_;
};

class ExprProgramTest : public ExprTest {};

TEST_F(ExprProgramTest, GivesTheWalksBitsOnTheWholeCorpus)
{
    std::vector<std::string> texts = TestTableTexts();
    const std::vector<std::string> fuzz = FuzzCorpusTexts();
    texts.insert(texts.end(), fuzz.begin(), fuzz.end());
    const uint32_t seed = 20261214;
    std::cout << "random formulas from seed " << seed << "\n";
    FormulaGenerator generator(seed);
    for (int i = 0; i < 400; ++i) texts.push_back(generator.Formula());
    // Deep trees: nested brackets and functions at the nesting bound, and long flat formulas
    // whose left-leaning trees are as deep as the text is long.
    texts.push_back(Repeat("(x+", 199) + "x" + Repeat(")", 199));
    texts.push_back(Repeat("\\sqrt{", 150) + "x" + Repeat("}", 150));
    texts.push_back("x" + Repeat("-x", 500));
    texts.push_back(Repeat("x", 1000));

    Differential differential;
    for (const std::string& text : texts)
        for (ExprVarFlags flags : kFieldFlags) CompareText(differential, text, flags);
    differential.Report();
    // Not vacuous: the corpus reaches NaN, both infinities and both zeros.
    EXPECT_TRUE(differential.SawNaN());
    for (double special : {kInf, -kInf, 0.0, -0.0})
        EXPECT_TRUE(differential.Saw(BitsOf(special))) << special;
}

// Two NaNs meeting in + or *: both give the left operand's, whichever order the compiler gave
// the instruction's operands.
TEST_F(ExprProgramTest, TheLeftOperandsNaNWins)
{
    const double positive = kNaN;
    const double negative = FromBits(BitsOf(kNaN) | (uint64_t{1} << 63));
    struct NaNCase {
        const char* text;
        double a;
        double b;
        double expected;
    };
    const NaNCase cases[] = {
        {"a+b", positive, negative, positive},     {"a+b", negative, positive, negative},
        {"a*b", positive, negative, positive},     {"a*b", negative, positive, negative},
        {"a-b", negative, positive, negative},     {"a/b", positive, negative, positive},
        {"a+1", negative, 0.0, negative},          {"1*b", 0.0, positive, positive},
        {"(x+a)*b", positive, negative, positive},
    };
    for (const NaNCase& c : cases) {
        ExprTree root = Parse(c.text);
        ASSERT_NE(root->program, nullptr) << c.text;
        gExprValueSlots.a = c.a;
        gExprValueSlots.b = c.b;
        EXPECT_EQ(BitsOf(EvaluateExprAt(root.get(), 1.0)), BitsOf(c.expected)) << c.text;
        EXPECT_EQ(BitsOf(EvaluateExprAtByWalk(root.get(), 1.0)), BitsOf(c.expected)) << c.text;
    }
}

// Trees that get a program, and those that are walked.
TEST_F(ExprProgramTest, WhichRootsHavePrograms)
{
    ExprTree parsed = Parse("x^2+1");
    EXPECT_NE(parsed->program, nullptr);
    ExprTree failed = Parse("x^");
    EXPECT_EQ(failed->program, nullptr);
    ExprTree copy(CloneExpr(parsed.get()));
    EXPECT_NE(copy->program, nullptr);
    ExprTree copyOfFailed(CloneExpr(failed.get()));
    EXPECT_EQ(copyOfFailed->program, nullptr);
    ExprTree derivative(DifferentiateByMainVariable(parsed.get()));
    EXPECT_NE(derivative->program, nullptr);
    ExprTree derivativeOfFailed(DifferentiateByMainVariable(failed.get()));
    EXPECT_EQ(derivativeOfFailed->program, nullptr);
    ExprNode fresh;
    EXPECT_FALSE(CompileExprProgram(fresh));
    EXPECT_FALSE(CompileExprProgram(*parsed->GetChild(0)));  // not a root
    DropExprProgram(*parsed);
    EXPECT_EQ(parsed->program, nullptr);
    EXPECT_EQ(EvaluateExprAt(parsed.get(), 3.0), 10.0);

    // A leaf on the first result slot reads what the walk writes there while it runs: such a
    // tree is walked.
    ExprNode reader;
    reader.SetFlags(3);
    reader.InsertByPriority(nullptr, 6, kExprOpAdd, 2, 3);
    reader.InsertByPriority(&gExprValueSlots.x, 12, kExprOpLeaf, 0, 3);
    reader.InsertByPriority(&gExprValueSlots.results[0], 12, kExprOpLeaf, 0, 3);
    EXPECT_FALSE(CompileExprProgram(reader));
    EXPECT_EQ(reader.program, nullptr);
}

// Every change of a tree after its program was built: the next evaluation gives the changed
// tree's value, never the old program's.
TEST_F(ExprProgramTest, ProgramsFollowTheirTrees)
{
    struct EditCase {
        const char* name;
        const char* text;
        std::function<void(ExprNode& root)> edit;
        double at;
        double expected;
    };
    double probe = -1.0;
    const EditCase cases[] = {
        {"a subtree simplified with the current a", "x+a*2",
         [](ExprNode& root) {
             gExprValueSlots.a = 3.0;
             SimplifyExpr(root.GetChild(0)->GetChild(1), &gExprValueSlots.x);
             gExprValueSlots.a = 100.0;
         },
         1.0, 7.0},
        {"the root simplified", "x*(a+1)",
         [](ExprNode& root) {
             gExprValueSlots.a = 1.0;
             SimplifyExpr(&root, &gExprValueSlots.x);
             gExprValueSlots.a = 100.0;
         },
         5.0, 10.0},
        {"a node initialised again", "x+1",
         [](ExprNode& root) {
             root.GetChild(0)->GetChild(1)->InitNode(&gExprValueSlots.b, 12, kExprOpLeaf, 0, 3);
             gExprValueSlots.b = 40.0;
         },
         2.0, 42.0},
        {"a node destroyed", "x*(x+1)",
         [](ExprNode& root) { root.GetChild(0)->GetChild(1)->Destroy(); },  // x + <none>: 0
         4.0, 0.0},
        {"a node inserted below the root", "x",
         [](ExprNode& root) {
             root.InsertByPriority(nullptr, 6, kExprOpAdd, 2, root.flags);
             root.InsertByPriority(&gExprSharedConstants.two, 12, kExprOpLeaf, 0, root.flags);
         },
         5.0, 7.0},
        {"a subtree moved onto a node", "x-3",
         [](ExprNode& root) {
             ExprNode other("x^3");
             *root.GetChild(0)->GetChild(0) = std::move(*other.GetChild(0));
         },
         2.0, 5.0},
        {"the root parsed again", "x-3",
         [](ExprNode& root) { ParseExprNoTitle(root, "\\frac{x}{4}"); }, 2.0, 0.5},
        {"a number changed by hand, then noted", "2x",
         [](ExprNode& root) {
             *root.GetChild(0)->GetChild(0)->valueSlot = 5.0;
             NoteExprTreeEdited();
         },
         3.0, 15.0},
        {"a sign probe set after the build", "\\abs{x}",
         [&probe](ExprNode& root) { root.SetSignProbe(&probe); }, 4.0, -4.0},
        {"probe marks set after the build", "f",
         [](ExprNode& root) {
             root.SetUseProbeBank(true);
             gExprValueSlots.curveBanks[0][0] = 1.0;
             gExprValueSlots.probeBanks[0][0] = 9.0;
         },
         0.0, 9.0},
    };
    for (const EditCase& c : cases) {
        ExprTree root = Parse(c.text, 0x73);
        ASSERT_NE(root->program, nullptr) << c.name;
        gExprValueSlots.a = 100.0;
        EvaluateExprAt(root.get(), c.at);  // the program runs once before the change
        c.edit(*root);
        const double program = EvaluateExprAt(root.get(), c.at);
        EXPECT_EQ(program, c.expected) << c.name;
        EXPECT_EQ(BitsOf(program), BitsOf(EvaluateExprAtByWalk(root.get(), c.at))) << c.name;
    }
}

// A tree whose probe points at the first result slot reads there what the walk left at the
// probe: such a tree is walked.
TEST_F(ExprProgramTest, AProbeOnTheResultSlotIsWalked)
{
    ExprTree root = Parse("\\abs{x-1}+x");
    root->SetSignProbe(&gExprValueSlots.results[0]);
    for (double at : {-2.0, 0.5, 3.0}) {
        gExprValueSlots.results[0] = 0.5;
        const double program = EvaluateExprAt(root.get(), at);
        gExprValueSlots.results[0] = 0.5;
        EXPECT_EQ(BitsOf(program), BitsOf(EvaluateExprAtByWalk(root.get(), at))) << at;
    }
    EXPECT_EQ(root->program, nullptr);
}

}  // namespace
