<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>programs::clock::SettingsDialog</name>
    <message>
        <source>Ship Clock Settings</source>
        <translation>Настройки морских часов</translation>
    </message>
    <message>
        <source>Strike the ship&apos;s bells every half hour</source>
        <translation>Бить склянки каждые полчаса</translation>
    </message>
    <message>
        <source>Quiet hours</source>
        <translation>Тихие часы</translation>
    </message>
    <message>
        <source>from</source>
        <translation>с</translation>
    </message>
    <message>
        <source>to</source>
        <translation>до</translation>
    </message>
    <message>
        <source>Strike a bell</source>
        <translation>Ударить в рынду</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Громкость</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The settings could not be saved: %1</source>
        <translation>Не удалось сохранить настройки: %1</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>All monitors</source>
        <translation>Все мониторы</translation>
    </message>
    <message>
        <source>The primary monitor only</source>
        <translation>Только основной монитор</translation>
    </message>
    <message>
        <source>The primary monitor only, the others dark</source>
        <translation>Только основной монитор, остальные тёмные</translation>
    </message>
    <message>
        <source>Monitors</source>
        <translation>Мониторы</translation>
    </message>
    <message>
        <source>Brightness during quiet hours</source>
        <translation>Яркость в тихие часы</translation>
    </message>
    <message>
        <source>Move the clock a little now and then, against burn-in</source>
        <translation>Понемногу сдвигать часы, чтобы экран не выгорал</translation>
    </message>
    <message>
        <source>Continuous: one to eight bells in every watch</source>
        <translation>Подряд: от одной до восьми склянок в каждой вахте</translation>
    </message>
    <message>
        <source>Dog watches: one to three bells again from 18:30</source>
        <translation>Полувахты: с 18:30 снова от одной до трёх склянок</translation>
    </message>
    <message>
        <source>Watches</source>
        <translation>Вахты</translation>
    </message>
    <message>
        <source>Sixteen bells at midnight of the New Year</source>
        <translation>Шестнадцать склянок в новогоднюю полночь</translation>
    </message>
    <message>
        <source>Your dates…</source>
        <translation>Ваши даты…</translation>
    </message>
    <message>
        <source>Days of your own to show with the holidays, kept in %1</source>
        <translation>Ваши памятные дни, которые показываются вместе с праздниками; они хранятся в %1</translation>
    </message>
    <message>
        <source>Your dates file could not be made: %1</source>
        <translation>Не удалось создать файл ваших дат: %1</translation>
    </message>
    <message>
        <source>No program was found to open %1</source>
        <translation>Не найдена программа, чтобы открыть %1</translation>
    </message>
    <message>
        <source>minutes of idleness</source>
        <translation>минут бездействия</translation>
    </message>
    <message>
        <source>Strike the bells all day</source>
        <translation>Бить склянки весь день</translation>
    </message>
    <message>
        <source>Also while the clock is not on screen</source>
        <translation>И тогда, когда часов нет на экране</translation>
    </message>
    <message numerus="yes">
        <source>%n minute</source>
        <translation>
            <numerusform>%n минуту</numerusform>
            <numerusform>%n минуты</numerusform>
            <numerusform>%n минут</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n минуту</numerusform>
            <numerusform>%n минуты</numerusform>
            <numerusform>%n минут</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second</source>
        <translation>
            <numerusform>%n секунду</numerusform>
            <numerusform>%n секунды</numerusform>
            <numerusform>%n секунд</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n секунду</numerusform>
            <numerusform>%n секунды</numerusform>
            <numerusform>%n секунд</numerusform>
        </translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Всегда</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Никогда</translation>
    </message>
    <message>
        <source>Where the desktop would have locked it</source>
        <translation>Где его заблокировал бы рабочий стол</translation>
    </message>
    <message>
        <source>Show the clock after idleness</source>
        <translation>Показывать часы при бездействии</translation>
    </message>
    <message>
        <source>A little before the desktop: after %1 of idleness</source>
        <translation>Чуть раньше рабочего стола: через %1 бездействия</translation>
    </message>
    <message>
        <source>After %1 of idleness, as the desktop does nothing by itself</source>
        <translation>Через %1 бездействия: сам рабочий стол ничего не делает</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Через</translation>
    </message>
    <message>
        <source>Lock the session when you come back</source>
        <translation>Блокировать сеанс, когда вы вернётесь</translation>
    </message>
    <message>
        <source>never</source>
        <translation>никогда</translation>
    </message>
    <message>
        <source>Leave the screens to the desktop after</source>
        <translation>Оставлять экраны рабочему столу через</translation>
    </message>
    <message>
        <source>minutes on screen</source>
        <translation>минут показа</translation>
    </message>
    <message>
        <source>Your desktop locks the screen after %1.</source>
        <translation>Ваш рабочий стол блокирует экран через %1.</translation>
    </message>
    <message>
        <source>It dims or blanks the screens after %1.</source>
        <translation>Затемнение или гашение экранов — через %1.</translation>
    </message>
    <message>
        <source>Your desktop dims or blanks the screens after %1.</source>
        <translation>Ваш рабочий стол затемняет или гасит экраны через %1.</translation>
    </message>
    <message>
        <source>Your desktop neither blanks nor locks the screens by itself.</source>
        <translation>Ваш рабочий стол сам не гасит и не блокирует экраны.</translation>
    </message>
    <message>
        <source>The clock would come on after your desktop has locked the screen, under its lock.</source>
        <translation>Часы появились бы уже после того, как рабочий стол заблокирует экран, — под блокировкой.</translation>
    </message>
    <message>
        <source>The clock would come on after your desktop has dimmed or blanked the screens.</source>
        <translation>Часы появились бы уже после того, как рабочий стол затемнит или погасит экраны.</translation>
    </message>
</context>
</TS>
