-- The sample game's use of the network services: an event record when the game starts and
-- after each stage, the leaderboard, and rewarded videos.

local cjson = require "cjson"

Services = {}

-- Event types of the sample game's records.
Services.RECORD_START = 1
Services.RECORD_STAGE_END = 2

function Services.Record(recordType, fields)
    MyGameAnalyticsMgr.GetInstance():Dot(recordType, cjson.encode(fields))
end

-- The stage code calls this when a level ends, won or not, with its length in seconds.
function Services.StageEnded(level, score, seconds, won)
    local duration = math.floor(seconds * 10 + 0.5) / 10
    Services.Record(Services.RECORD_STAGE_END, { level = level, score = score, duration = duration,
        won = won })
    Util.Log(string.format("Services: stage record sent (level %d, score %d, %.1f s, %s)", level,
        score, duration, won and "won" or "lost"))
end

-- The player's best score for the leaderboard.
function Services.SubmitScore(best, level)
    MyGameAnalyticsMgr.GetInstance():SetRank(tostring(best), tostring(level))
    Util.Log(string.format("Services: best score %d sent (level %d)", best, level))
end

-- Calls onDone(rewarded) once the video closes, or at once with false when none is ready.
function Services.ShowRewardedVideo(onDone)
    local videos = RewardedVideoMgr.getInstance()
    if videos == nil then
        onDone(false)
        return
    end
    videos:ShowRewardedVideo(function(rewarded)
        Util.Log("Services: rewarded video closed, reward " .. tostring(rewarded))
        onDone(rewarded)
    end)
end

local startGame = Game.OnInitOK
function Game.OnInitOK()
    Services.Record(Services.RECORD_START, { event = "start", platform = tostring(Application.platform) })
    MyGameAnalyticsMgr.GetInstance():GetRank(10, function(body)
        Util.Log("Services: leaderboard " .. body)
    end)
    local videos = RewardedVideoMgr.getInstance()
    if videos ~= nil then
        videos:SetLuaCallback(function(playing)
            Util.Log("Services: rewarded video " .. (playing and "playing" or "ended"))
        end)
        -- Ask for a video now, so one is ready when the player first wants it.
        videos:IsCanLookRewardedVideo()
    end
    startGame()
end
