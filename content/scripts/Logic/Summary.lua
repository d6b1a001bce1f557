-- What a headless run of the game did, in a few lines at its end ("Game: summary: ..."): the
-- levels won and the runs lost, the best score, the money before and after, and the records
-- handed to the telemetry client. It listens at the services' calls, so the stage and the
-- screens need not know of it.

Summary = {}

local Settings = ZindleEngine.StoredSettings

local seen = { won = 0, ended = 0, lost = 0, highest = 0, best = 0, rewards = 0, records = 0,
    stageRecords = 0, scores = 0 }
local startCoins, startStars = Money.Coins(), Money.Stars()

-- Services[name] runs `after` with its arguments once it has run.
local function After(name, after)
    local original = Services[name]
    Services[name] = function(...)
        local results = table.pack(original(...))
        after(...)
        return table.unpack(results, 1, results.n)
    end
end

After("Record", function(recordType)
    seen.records = seen.records + 1
    if recordType == Services.RECORD_STAGE_END then seen.stageRecords = seen.stageRecords + 1 end
end)

After("StageEnded", function(level, score, _, won)
    if won then seen.won = seen.won + 1 else seen.ended = seen.ended + 1 end
    seen.highest = math.max(seen.highest, won and level + 1 or level)
    seen.best = math.max(seen.best, score)
end)

-- Only a lost run submits its score; a run left for the menu does not.
After("SubmitScore", function(best)
    seen.scores = seen.scores + 1
    seen.lost = seen.lost + 1
    seen.best = math.max(seen.best, best)
end)

local showVideo = Services.ShowRewardedVideo
function Services.ShowRewardedVideo(onDone)
    showVideo(function(rewarded)
        if rewarded then seen.rewards = seen.rewards + 1 end
        onDone(rewarded)
    end)
end

function Summary.Log()
    local Log = Util.Log
    local left = seen.ended - seen.lost
    Log(string.format("Game: summary: levels won %d, highest level %d, runs lost %d%s, best score %d",
        seen.won, seen.highest, seen.lost, left > 0 and (", left " .. left) or "",
        math.max(seen.best, Settings.GetInt("BestScore", 0))))
    Log(string.format("Game: summary: coins %d -> %d (doubled rewards %d), stars %d -> %d",
        startCoins, Money.Coins(), seen.rewards, startStars, Money.Stars()))
    Log(string.format("Game: summary: records sent %d (%d start, %d stage ends), best scores sent %d",
        seen.records, seen.records - seen.stageRecords, seen.stageRecords, seen.scores))
end
