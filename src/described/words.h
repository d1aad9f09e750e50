// The description's own words, written once: every phrase the description
// and its responses are made of, in plain Russian for a physics lesson,
// UTF-8. "{}" stands for what is filled in, in order (Fill). The screen's
// own words (the menu's items, the description page, the value typed) are
// the program's and come from where the program keeps them.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace words {

// Headings: the screen that is up.
inline constexpr std::string_view ScreenOpening = "Заставка";
// The headings have no holes and no full stop, so they can be used without Fill.
inline constexpr std::string_view ScreenMain = "Главный экран: расстановка зарядов";
inline constexpr std::string_view ScreenMenu = "Меню";
inline constexpr std::string_view ScreenDialog = "Окно ввода величины заряда";
inline constexpr std::string_view ScreenBuild = "Построение линий: выбор точки";
inline constexpr std::string_view ScreenTracing = "Построение линий: линия строится";
inline constexpr std::string_view ScreenDelete = "Удаление заряда";
inline constexpr std::string_view ScreenDescriptionPage = "Окно описания программы";
inline constexpr std::string_view ScreenDemonstration = "Демонстрация";
inline constexpr std::string_view ScreenEnd = "Программа завершена";

// Summaries: what the screen shows.
inline constexpr std::string_view SummaryOpening = "На экране надпись: {}.";
// The holes are columns, rows, steps in a cell and steps with Shift. The nouns are fixed, not
// chosen by CountForm, so they limit the numbers: "столбцов" and "рядов" agree with the grid's 16
// and 10, "шагов" needs a count such as 5 to 20, and "шага" one such as 2 to 4.
inline constexpr std::string_view SummaryMain =
    "Поле разделено сеткой на {} столбцов клеток, слева направо, и {} рядов, сверху вниз; оси делят его на "
    "четыре части. Нажатие стрелки сдвигает указатель на шаг, в клетке {} шагов; с Shift на {} шага.";
// The phrase supplies the quotation marks, so the item's name goes in bare, followed by its
// position, the number of items and the list.
inline constexpr std::string_view SummaryMenu = "Открыто меню, выделен пункт «{}», {} из {}. Пункты: {}.";
// The second hole has no full stop after it and follows one, so it needs a whole sentence, as
// SummaryTyped and SummaryNothingTyped are.
inline constexpr std::string_view SummaryDialog = "Новый заряд ставится в клетке: {}. {}";
inline constexpr std::string_view SummaryTyped = "Набрано: «{}».";
inline constexpr std::string_view SummaryNothingTyped = "Пока ничего не набрано.";
inline constexpr std::string_view SummaryBuild = "Укажите точку, через которую пройдёт линия.";
// The colon lets the cell follow in the nominative, just as CellWords returns it, with no case
// endings to change.
inline constexpr std::string_view SummaryTracing = "Строится линия {} из клетки: {}.";
inline constexpr std::string_view SummaryDelete = "Укажите заряд, который нужно удалить.";
inline constexpr std::string_view SummaryDescriptionPage = "Текст окна: {}";
inline constexpr std::string_view SummaryDemonstration = "Показаны три заряда демонстрации и линии вокруг них.";
inline constexpr std::string_view SummaryDemonstrationTracing = "Строится линия {}.";
inline constexpr std::string_view SummaryEnd = "Программа закрыла свой экран.";
// With the numbers after the colon the noun need not agree with them: "1 из 20" reads as well as
// "5 из 20".
inline constexpr std::string_view SummaryCharges = "Зарядов на поле: {} из {}.";
inline constexpr std::string_view SummaryLines = "Линий на поле: {}.";
inline constexpr std::string_view SummaryNoLines = "Линий на поле нет.";

// A place on the field: its cell, as the grid draws it, and its part.
inline constexpr std::string_view Cell = "столбец {}, ряд {}";
// The Part phrases are fragments without a capital or a full stop, made to follow a comma.
// PartWords returns views of them, which stay valid because the literals last for the whole run.
inline constexpr std::string_view PartTopLeft = "в левой верхней части поля";
inline constexpr std::string_view PartTopRight = "в правой верхней части поля";
inline constexpr std::string_view PartBottomLeft = "в левой нижней части поля";
inline constexpr std::string_view PartBottomRight = "в правой нижней части поля";
// PartWords gives this one for x 301..339 with y at most 202: the point is beside the vertical
// axis but clear of the horizontal one.
inline constexpr std::string_view PartTop = "в верхней части поля, у вертикальной оси";
inline constexpr std::string_view PartBottom = "в нижней части поля, у вертикальной оси";
inline constexpr std::string_view PartLeft = "в левой части поля, у горизонтальной оси";
inline constexpr std::string_view PartRight = "в правой части поля, у горизонтальной оси";
// Needs a point close to both axes at once: x 301..339 and y 203..241.
inline constexpr std::string_view PartCentre = "в центре поля, у пересечения осей";
// Outside the field: above it, below it, left or right of it.
inline constexpr std::string_view OutsideAbove = "над полем, у строки меню";
inline constexpr std::string_view OutsideBelow = "под полем, у строки подсказок";
inline constexpr std::string_view OutsideLeft = "слева от поля";
inline constexpr std::string_view OutsideRight = "справа от поля";

// A charge: its number in the order placed and its value with its sign.
inline constexpr std::string_view ChargeNumber = "{} ({})";
// Lower case, to stand inside a sentence, and masculine, which "Ближайший", "Поставлен" and
// "Удалён" in the phrases below agree with.
inline constexpr std::string_view ChargeName = "заряд {}";
inline constexpr std::string_view ChargeItem = "Заряд {}: {} в клетке: {}, {}.";

// Distances: in cells, and in steps of the pointer (one press of an arrow).
inline constexpr std::string_view Cells[3] = {"клетка", "клетки", "клеток"};
// The order of both tables is what CountForm returns: [0] for 1 or 21, [1] for 2 to 4 or 22, [2]
// for the rest, 0 and 11 to 14 included. CellsWords also takes Cells[1] directly after a decimal
// fraction.
inline constexpr std::string_view Steps[3] = {"шаг", "шага", "шагов"};
// The hole takes number and noun together, as StepCount joins them: "3 шага" gives "3 шага
// вправо".
inline constexpr std::string_view StepsRight = "{} вправо";
inline constexpr std::string_view StepsLeft = "{} влево";
// Screen y grows downwards, so StepsWords uses this one for a negative dy.
inline constexpr std::string_view StepsUp = "{} вверх";
inline constexpr std::string_view StepsDown = "{} вниз";
// The spaces are part of the word: StepsWords puts nothing else between its two halves.
inline constexpr std::string_view And = " и ";
inline constexpr std::string_view ListComma = ", ";

// The pointer.
inline constexpr std::string_view PointerInField = "Указатель в клетке: {}, {}.";
inline constexpr std::string_view PointerOutside = "Указатель вне поля, {}.";
inline constexpr std::string_view PointerOnCharge = "Под указателем {}.";
// The holes suit a charge's name, a distance and a direction. A result of StepsWords fits the last
// one only when it is not empty, or the sentence would end in a comma and a full stop.
inline constexpr std::string_view PointerNearest = "Ближайший {}: до него {}, {}.";
inline constexpr std::string_view PointerNoCharges = "Зарядов на поле нет.";
inline constexpr std::string_view PointerHidden = "Указатель скрыт, пока открыто окно ввода.";
inline constexpr std::string_view PointerHiddenTracing = "Указатель скрыт, пока строится линия.";
inline constexpr std::string_view PointerArrow = "Указатель — стрелка; стрелки клавиатуры его здесь не двигают.";

// Lines.
inline constexpr std::string_view LineFrom = "Линия {} из клетки: {}, {}";
// Already a finished sentence, unlike LineFrom and the three phrases after it, which leave their
// end open for LineLeftField or SentenceEnd.
inline constexpr std::string_view LineTracing = "{}: строится.";
// The second hole continues after "и", so it needs a verb phrase such as the Around ones.
inline constexpr std::string_view LineClosed = "{}, замкнулась и {}";
inline constexpr std::string_view LineStopped = "{}, остановлена клавишей ESC, не замкнувшись";
inline constexpr std::string_view LineStuck = "{}, оборвалась у заряда";
// Brings its own semicolon, so it is appended directly, before SentenceEnd.
inline constexpr std::string_view LineLeftField = "; часть её выходит за край поля";
inline constexpr std::string_view AroundOne = "обходит заряд {}";
// The plural noun calls for at least two charges in the hole; the noun is already here, so they go
// in without "заряд".
inline constexpr std::string_view AroundMany = "обходит заряды {}";
inline constexpr std::string_view AroundNone = "не обходит ни одного заряда";
inline constexpr std::string_view SentenceEnd = ".";

// Responses to what the user just did.
inline constexpr std::string_view SayMain = "Главный экран. Зарядов на поле: {} из {}.";
inline constexpr std::string_view SayMenuLeft = "Меню закрыто.";
inline constexpr std::string_view SayBuildLeft = "Построение закончено.";
inline constexpr std::string_view SayDeleteLeft = "Удаление отменено.";
inline constexpr std::string_view SayDialogLeft = "Ввод отменён, заряд не поставлен.";
inline constexpr std::string_view SayDemonstrationLeft = "Демонстрация закончена, на поле снова ваши заряды.";
inline constexpr std::string_view SayLinesErased = "Линии стёрты.";
inline constexpr std::string_view SayMenu = "Меню: {}, {} из {}.";
// Takes the same three parts as SayMenu, in the same order.
inline constexpr std::string_view SayMenuItem = "{}, {} из {}.";
inline constexpr std::string_view SayDialog = "Окно ввода величины заряда для клетки: {}.";
inline constexpr std::string_view SayTyped = "Набрано: {}.";
inline constexpr std::string_view SayNothingTyped = "Набрано: ничего.";
// The trailing space keeps the sign's word apart from the digits: "минус " and "25" give "минус
// 25".
inline constexpr std::string_view TypedPlus = "плюс ";
inline constexpr std::string_view TypedMinus = "минус ";
inline constexpr std::string_view SayBuild = "Построение линий: укажите точку и нажмите Enter.";
inline constexpr std::string_view SayDelete = "Удаление заряда: укажите заряд и нажмите Enter.";
inline constexpr std::string_view SayDescriptionPage = "Окно описания программы; его текст — в описании экрана.";
// The numbers are written into the text, so they must be changed here if the demonstration
// changes; SummaryDemonstration also names three charges.
inline constexpr std::string_view SayDemonstration = "Демонстрация: три заряда, строятся четыре линии.";
inline constexpr std::string_view SayEnd = "Программа завершена.";
inline constexpr std::string_view SayPlaced = "Поставлен {} в клетке: {}, {}. Зарядов на поле: {} из {}.";
// One hole fewer than SayPlaced: no part of the field follows the cell. Fill matches by position
// alone, so a part passed here would land where the count belongs.
inline constexpr std::string_view SayRemoved = "Удалён {} из клетки: {}. Зарядов на поле: {} из {}.";
inline constexpr std::string_view SayCleared = "Поле очищено, зарядов нет.";
inline constexpr std::string_view SayChargesChanged = "Зарядов на поле: {} из {}.";
// The wording of Cell as a sentence of its own; keep the two alike, columns before rows.
inline constexpr std::string_view SayCell = "Столбец {}, ряд {}.";
// The hole comes after a full stop and must bring its own, as SayCell does: "Дальше нельзя.
// Столбец 16, ряд 3."
inline constexpr std::string_view SayNoFurther = "Дальше нельзя. {}";
inline constexpr std::string_view SayOnCharge = "Под указателем {}.";
inline constexpr std::string_view SayNear = "Рядом {}: {}.";
inline constexpr std::string_view SayOutside = "Вне поля, {}.";
inline constexpr std::string_view SayLineStarted = "Строится линия {} из клетки: {}.";
inline constexpr std::string_view SayLineClosed = "Линия {} замкнулась и {}.";
inline constexpr std::string_view SayLineStopped = "Линия {} остановлена, не замкнувшись.";
inline constexpr std::string_view SayLineStuck = "Линия {} оборвалась у заряда.";
inline constexpr std::string_view SayLineOnCharge = "Точка на самом заряде: линия через неё не строится.";
// "зарядов" agrees with a full table of 20; a MaxCharges of 21 or 22 would need another form.
inline constexpr std::string_view SayFieldFull = "Поле заполнено: {} зарядов из {}, больше поставить нельзя.";
inline constexpr std::string_view SayOutsideField = "Здесь заряд не поставить: указатель вне поля.";
inline constexpr std::string_view SayNoChargeUnder = "Под указателем нет заряда.";
inline constexpr std::string_view SayNearest = "Ближайший {}: {}.";
inline constexpr std::string_view SayNothingToDelete = "На поле нет зарядов: удалять нечего.";

// The phrase with each "{}" filled in turn from parts.
std::string Fill(std::string_view phrase, std::initializer_list<std::string_view> parts);
// The word for a count: 1 клетка, 2 клетки, 5 клеток.
std::string_view CountForm(int n, const std::string_view (&forms)[3]);

}  // namespace words
