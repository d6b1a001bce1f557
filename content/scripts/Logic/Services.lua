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

-- The stage code calls this when a stage ends.
function Services.StageEnded(stage, score, won)
    Services.Record(Services.RECORD_STAGE_END, { stage = stage, score = score, won = won })
    MyGameAnalyticsMgr.GetInstance():SetRank(tostring(score), tostring(stage))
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
