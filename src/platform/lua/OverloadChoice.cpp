/*
 * Rates each overload of a member against one call's arguments and returns the best, or puts the
 * mismatch into words. ChooseOverload runs first; when it returns nullptr, the caller asks
 * InvalidArgumentsMessage, which matches the arguments anew because no scoring result is kept. The
 * returned pointer points into member.overloads, so it holds only while that vector is unchanged.
 */
#include "platform/lua/OverloadChoice.h"

#include <algorithm>
#include <vector>

namespace zindle::lua {

namespace {

// The total score of an overload for the arguments, or -1 when some argument does not fit.
int Score(const Overload& overload, const CallArgs& args) {
    // Skips the count check. The 0 loses to any overload with a positive total, and against
    // another 0, such as an empty parameter list called without arguments, registration order
    // decides.
    if (overload.anyArguments) return 0;
    if (static_cast<int>(overload.params.size()) != args.Count()) return -1;
    int total = 0;
    for (int i = 0; i < args.Count(); ++i) {
        int score = overload.params[i].match(args[i]);
        if (score == kNoMatch) return -1;
        total += score;
    }
    return total;
}

std::string Signature(const Overload& overload, const TypeNamer& namer) {
    std::string text = "(";
    for (std::size_t i = 0; i < overload.params.size(); ++i) {
        if (i > 0) text += ", ";
        text += overload.params[i].name(namer);
    }
    return text + ")";
}

std::string GivenKinds(const CallArgs& args) {
    std::string text = "(";
    for (int i = 0; i < args.Count(); ++i) {
        if (i > 0) text += ", ";
        text += args[i].KindName();
    }
    return text + ")";
}

std::string ArgumentCounts(const MemberInfo& member) {
    std::vector<std::size_t> counts;
    for (const auto& overload : member.overloads) counts.push_back(overload.params.size());
    std::sort(counts.begin(), counts.end());
    // unique drops only neighbouring duplicates, hence the sort before it: counts 4, 1, 2, 1
    // become 1, 2, 4 and read "1, 2 or 4 arguments".
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    std::string text;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i > 0) text += i + 1 == counts.size() ? " or " : ", ";
        text += std::to_string(counts[i]);
    }
    return text + (counts.size() == 1 && counts[0] == 1 ? " argument" : " arguments");
}

}  // namespace

const Overload* ChooseOverload(const MemberInfo& member, const CallArgs& args) {
    const Overload* best = nullptr;
    int bestScore = -1;
    for (const auto& overload : member.overloads) {
        int score = Score(overload, args);
        // An unfit overload scores -1, which never exceeds the starting -1, so best stays nullptr
        // if none fits.
        if (score > bestScore) {
            best = &overload;
            bestScore = score;
        }
    }
    return best;
}

std::string InvalidArgumentsMessage(const MemberInfo& member, const CallArgs& args,
                                    const TypeNamer& namer) {
    std::string text = "invalid arguments to method: " + member.displayName;
    std::vector<const Overload*> sameCount;
    for (const auto& overload : member.overloads) {
        if (static_cast<int>(overload.params.size()) == args.Count())
            sameCount.push_back(&overload);
    }
    if (sameCount.empty()) {
        return text + ": expected " + ArgumentCounts(member) + ", got " +
               std::to_string(args.Count());
    }
    // With one candidate the first failing argument can be named. Numbers start at 1 and leave out
    // the receiver, which CallMember sets apart from the arguments.
    if (sameCount.size() == 1) {
        const Overload& overload = *sameCount.front();
        for (int i = 0; i < args.Count(); ++i) {
            if (overload.params[i].match(args[i]) == kNoMatch) {
                return text + ": argument #" + std::to_string(i + 1) + " expected " +
                       overload.params[i].name(namer) + ", got " + args[i].KindName();
            }
        }
    }
    // Several candidates may each fail at a different argument, so all their signatures are listed
    // instead.
    text += ": no overload takes " + GivenKinds(args) + "; candidates: ";
    for (std::size_t i = 0; i < sameCount.size(); ++i) {
        if (i > 0) text += ", ";
        text += Signature(*sameCount[i], namer);
    }
    return text;
}

}  // namespace zindle::lua
