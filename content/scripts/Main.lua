-- The first script the script manager runs; Main() is called once the runtime has started.

Util = Quellan.Util
Application = ZindleEngine.Application

function Main()
    Util.Log("Main: the scripts are running")
end
