// The game's number and utility helpers, all class-wide.

#include "gameplay/GameTools.h"
#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"
#include "script/bindings/ScriptDateTime.h"

namespace tovrin::bindings {

void RegisterGameTools(ScriptHost& host) {
    using G = GameTools;
    auto module = host.Module(zindle::lua::kGlobalModule);
    // GetIP below receives one of these numbers as a plain int and casts it to the native
    // ADDRESSFAM, so 0 and 1 have to match the native enumerators.
    module.Enum("ADDRESSFAM", {{"IPv4", 0}, {"IPv6", 1}});
    module.Class<G>("GameTools")
        .Constructor<>()
        .StaticMethod("compare", &G::compare)
        .StaticMethod("division", &G::division)
        .StaticMethod("addition", &G::addition)
        .StaticMethod("angle_360", &G::angle_360)
        .StaticMethod("IsBangs", &G::IsBangs)
        .StaticMethod("Vibrator", &G::Vibrator)
        .StaticMethod("UnitConvert",
                      [](std::int64_t val) {
                          // The native result is a pair of strings read by index; it is copied
                          // into a vector so that the script receives one list of two strings, in
                          // the same order.
                          auto unit = G::UnitConvert(val);
                          return std::vector<std::string>{unit[0], unit[1]};
                      })
        .StaticMethod("RandomFunction",
                      [](std::int32_t count, std::int32_t minnum, std::int32_t maxnum) {
                          try {
                              return G::RandomFunction(count, minnum, maxnum);
                          } catch (const std::invalid_argument& error) {
                              // Turns the native complaint about bad arguments into the script
                              // layer's own error type and keeps its message. Only
                              // std::invalid_argument is converted; another kind of exception
                              // passes through this lambda unchanged.
                              throw zindle::lua::ArgumentError(error.what());
                          }
                      })
        .StaticMethod("ConvertDateTimeInt",
                      [](const zindle::lua::ScriptTable& time) { return ScriptTimestampOf(time); })
        .StaticMethod("ConvertDateTimeInt",
                      [](std::int64_t seconds) { return ScriptTimestampOf(seconds); })
        .StaticMethod("GetIP", [](int Addfam) { return G::GetIP(static_cast<ADDRESSFAM>(Addfam)); })
        .StaticMethod("GetUdid", &G::GetUdid);
}

}  // namespace tovrin::bindings
